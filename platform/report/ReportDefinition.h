#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

namespace report {

enum class Layout { List, Card, Document, Labels };
enum class Align { Left, Center, Right };

// The data source of a report or of a document's lines, in the application's SQL dialect.
struct QueryDef {
    QString select = QStringLiteral("*");
    QString from;
    QString where;   // fixed condition, may be empty
    QString orderBy; // may be empty
};

// What a column or a card line shows: one field, or several fields joined by a separator, with a
// format ("" text, "date", "number" for a number as stored, or a pattern such as "#,##0.00"), or one
// format per field. On a row whose `lireField` is true, a number shows as whole Lire ("#,##0").
struct ValueDef {
    QStringList fields;
    QString separator = QStringLiteral(" ");
    QString format;
    QStringList formats; // one per field, when the fields differ
    QString lireField;

    QString formatOf(qsizetype field) const { return field < formats.size() ? formats.at(field) : format; }
};

struct ColumnDef {
    QString title;
    ValueDef value;
    double width = 1; // relative to the other columns
    Align align = Align::Left;
    bool onTextLine = false; // a figure still shown on a line without a price, where it is not 0
    bool fill = false;       // sized by content: a text column sharing the room with the description
};

// A small table in a block of a footer (a VAT summary): its columns' headings, formats and
// alignments, and its rows, each naming the field shown in each column. A row whose every value is
// Null, 0 or empty is not printed.
struct BlockTable {
    QList<ColumnDef> columns; // the value of each is unused: the rows name the fields
    QList<QStringList> rows;
};

// A line of a card: a label and its value, or (label empty, section set) a section heading.
// Where a list of lines is laid out in blocks side by side (FieldList::columns above 1), a section,
// or a line marked `block`, starts a block; its first line also gives the block's relative width and
// whether it is `wide` (the whole width, its lines in columns of their own).
struct FieldDef {
    QString label;
    QString section;
    ValueDef value;
    bool block = false;        // starts a block (every section does)
    bool wide = false;         // the block takes the whole width
    double width = 1;          // the block's width, relative to the others beside it
    Align align = Align::Left; // of the value
    BlockTable table;          // a table set under the block's heading, before its lines
};

// The label/value lines of a card, a document's header or its footer, and how many blocks of them
// stand side by side (1: one line under the other across the page).
struct FieldList : QList<FieldDef> {
    int columns = 1;
};

struct GroupDef {
    QString field;
    QString title;
};

// The lines table of a document: a query run once per header row, keyed by that row.
struct LinesDef {
    QueryDef query;
    QString key;       // field of the lines that refers to the header row
    QString headerKey; // field of the header row it equals
    QList<ColumnDef> columns;
    QStringList totals;
    // A line whose price field is Null or 0 (a component, exemption, reference or text line) prints
    // as text: its text columns, and of its figures only those of `onTextLine` columns not 0.
    QString priceField;
};

// A sheet of labels: an A4 page divided into a grid of equal labels, filled row by row.
struct LabelSheet {
    int columns = 3;
    int rows = 8;
};

// One report definition file (k4*.rpt): a JSON text naming the data and the layout.
struct ReportDefinition {
    QString fileName;
    QString title;
    // document: the header field that names each document's kind ("Nota di Credito"), its title
    // where it is filled; `title` where it is empty
    QString titleField;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool letterhead = true;     // the firm's name heads every page; false for plain paper forms
    bool sizeByContent = false; // list: columns as wide as their texts need, the widest text column the rest
    Layout layout = Layout::List;
    QueryDef query;
    QList<ColumnDef> columns; // list
    QList<GroupDef> groups;   // list
    QStringList totals;       // list: fields summed per group and at the end
    FieldList fields;         // card, and the header block of a document
    LinesDef lines;           // document
    FieldList footer;         // document: label/value pairs after the lines (amounts, totals)
    LabelSheet labels;        // labels: the grid; `fields` are the lines of each label

    // The path of the file named fileName in the working folder, whatever the letter case, or "".
    static QString resolve(const QString& fileName);
    // Reads the named file from the working folder. Throws ReportError 20504 when it is missing,
    // 20525 when it cannot be read.
    static ReportDefinition load(const QString& fileName);
    // Reads a definition from its JSON text; throws ReportError 20525.
    static ReportDefinition parse(const QByteArray& json, const QString& fileName = {});
};

} // namespace report
