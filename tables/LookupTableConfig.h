#pragma once

#include "platform/ui/KeyFilterValidator.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace tables {

// One edit field of a lookup-table window (`Text1(i)`), with its label (`Label1(i)`).
struct LookupField {
    QString label;
    QString column; // the table column the field shows and writes
    int maxLength = 0;
    int widthTwips = 0; // the field's width in the window's design
    ui::KeyFilter filter = ui::KeyFilter::Free;
    bool centred = false;
    bool selectAllOnEntry = false; // entering the field selects its whole text
    bool sameRow = false;          // stands beside the previous field instead of below it
};

// One column of the read-only grid.
struct LookupGridColumn {
    QString column;
    QString title;
    int widthTwips = 0;
    bool hidden = false;
};

// How Save tells whether the typed value is stored already.
enum class DuplicateRule {
    // Whole text, letter case ignored; an apostrophe stands for any one character and every other
    // character (wildcards included) only for itself.
    WholeText,
    // Equal as typed: the VAT rate, digits and commas only.
    Literal,
};

// What one lookup-table window sets: its table, fields, grid, report and messages.
struct LookupTableConfig {
    QString caption;
    QString table;
    QString reportFile;
    QList<LookupField> fields;
    QList<LookupGridColumn> grid;
    int gridWidthTwips = 6195;

    int requiredField = 0;
    QString requiredMessage = QStringLiteral("Inserire Descrizione valida !");
    // The field whose value no two rows share; the delete question names it too.
    int duplicateField = 0;
    DuplicateRule duplicateRule = DuplicateRule::WholeText;

    QString deleteQuestion = QStringLiteral("Cancello voce ");
    QString deletedMessage = QStringLiteral("Voce cancellata !");

    // A failed write other than a duplicate key leaves the window as it was without a message.
    bool silentWriteErrors = false;
    // A fixed window background; none: the style's colour of button faces.
    std::optional<QColor> background;

    // The common shape: a description and an annotation of up to 25 characters, the grid showing
    // both with the description taking `descriptionShare` of their joint width.
    static LookupTableConfig descriptionTable(const QString& caption, const QString& table,
                                              const QString& reportFile, int descriptionLength = 30,
                                              const QString& commentLabel = QStringLiteral("Annotazioni"),
                                              const QString& commentTitle = QStringLiteral("Annotazioni"),
                                              double descriptionShare = 0.58);
};

} // namespace tables
