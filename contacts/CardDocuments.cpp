/*
 * Describes the document tabs of the customer and supplier cards as data and turns such a
 * description into a query. Small helpers build the columns and the customer lists, which two
 * functions keep as static tables. documentSelection takes one entry with a party and a date and
 * returns SQL text with its parameters, in matching order. dateBoxValue supplies that date from a
 * text box, and an invalid date is the agreed sign for no date filter.
 */
#include "contacts/CardDocuments.h"

#include "platform/money/Money.h"

namespace contacts {

namespace {

// Pattern shared by the amount columns: grouped thousands and two decimals, shown even when they
// are zero.
const QString Totals = QStringLiteral("#,##0.00");

// Sets left alignment explicitly, whereas date, number and amount leave it at the default of
// GridColumn.
ui::GridColumn text(const char* field, const char* title, int width) {
    return {.field = QString::fromUtf8(field),
            .title = QString::fromUtf8(title),
            .width = width,
            .alignment = Qt::AlignLeft};
}

ui::GridColumn date(const char* field, const char* title = "Data") {
    return {.field = QString::fromUtf8(field), .title = QString::fromUtf8(title), .width = 90};
}

ui::GridColumn number(const char* field, const char* title, int width = 70) {
    return {.field = QString::fromUtf8(field), .title = QString::fromUtf8(title), .width = width};
}

ui::GridColumn amount(const char* field, const char* title) {
    return {
        .field = QString::fromUtf8(field), .title = QString::fromUtf8(title), .width = 100, .format = Totals};
}

ui::GridColumn centred(const char* field, const char* title, int width) {
    return {.field = QString::fromUtf8(field),
            .title = QString::fromUtf8(title),
            .width = width,
            .alignment = Qt::AlignCenter};
}

// Keeps a field among the columns without showing it; no width is given because CardDocumentPage
// leaves hidden columns out of its sum.
ui::GridColumn hidden(const char* field, const char* title) {
    return {.field = QString::fromUtf8(field), .title = QString::fromUtf8(title), .hidden = true};
}

// The customer tables share their party, date and key field names, so these are fixed here.
// onlyType and the two order flags keep their defaults: no type filter, and newest first with or
// without a date. The tab number only goes into the button name, so tab 2 gives "Ladata1_2".
CardDocumentList customerList(const char* caption, const char* title, const char* listCaption,
                              const char* dataControl, const char* table, const char* mode,
                              const char* editor, int tab, QList<ui::GridColumn> columns) {
    return {.caption = QString::fromUtf8(caption),
            .title = QString::fromUtf8(title),
            .listCaption = QString::fromUtf8(listCaption),
            .dataControl = QString::fromUtf8(dataControl),
            .table = QString::fromUtf8(table),
            .partyField = QStringLiteral("id_paziente"),
            .dateField = QStringLiteral("data_fattura"),
            .idField = QStringLiteral("id fattura"),
            .calendarMode = QString::fromUtf8(mode),
            .editor = QString::fromUtf8(editor),
            .vediName = QStringLiteral("Ladata1_%1").arg(tab),
            .columns = std::move(columns)};
}

} // namespace

// Table and field names go into the text in brackets, since some contain spaces, while values
// travel as parameters. Each clause adds its "?" and its value together, which keeps the two in
// step. Supplier invoices from a date give "Select * from [PagamentiFornitori] where [id
// fornitore]=? and [tipo_doc] like ? and [data]>=? order by [id]" with the party, "FT" and the
// date.
DocumentSelection documentSelection(const CardDocumentList& list, qint64 partyId, const QDate& from) {
    DocumentSelection s;
    s.sql = QStringLiteral("Select * from [%1] where [%2]=?").arg(list.table, list.partyField);
    s.params << partyId;
    if (!list.onlyType.isEmpty()) {
        s.sql += QStringLiteral(" and [tipo_doc] like ?");
        s.params << list.onlyType;
    }
    const bool filtered = from.isValid();
    if (filtered) {
        // The bound is inclusive: documents dated on the chosen day stay in the list.
        s.sql += QStringLiteral(" and [%1]>=?").arg(list.dateField);
        s.params << money::isoDate(from);
    }
    // Documents of one day come newest first too; "storage order" is the order they were written.
    if (filtered ? list.newestFirstFromDate : list.newestFirst)
        s.sql += QStringLiteral(" order by [%1] desc, [%2] desc").arg(list.dateField, list.idField);
    else
        s.sql += QStringLiteral(" order by [%1]").arg(list.idField);
    return s;
}

// Cuts by position, so "25/12/2023" gives year 2023 from offset 6, month 12 from offset 3 and day
// 25 from offset 0. The separators are not checked and anything after the tenth character is
// ignored. Pieces that are not numbers become 0, which makes the date invalid and so means no
// filter.
QDate dateBoxValue(const QString& text) {
    if (text.size() < 10) return {};
    return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.mid(0, 2).toInt());
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The field of the last total differs by table (TFattura, TPreventivo, TOrdine), and the delivery
// notes show no totals.
const QList<CardDocumentList>& customerDocumentLists() {
    static const QList<CardDocumentList> lists{
        customerList("&Fatture emesse", "Fatture", "Elenco Fatture", "Data5", "fattura", "Clientifat",
                     "DFattura", 2,
                     {hidden("id fattura", "id fattura"), date("data_fattura"), number("fattura_n", "Numero"),
                      centred("listino", "Listino", 60), centred("inlire", "In Lire", 60),
                      amount("TImponibile", "Tot Imponibile"), amount("TImposta", "Tot Imposta"),
                      amount("TFattura", "Tot Fattura")}),
        customerList("Pr&eventivi", "Preventivi", "Elenco Preventivi", "Data6", "preventivi", "Clientipre",
                     "DPreventivo", 3,
                     {date("data_fattura"), number("fattura_n", "Numero"), centred("listino", "Listino", 60),
                      centred("inlire", "In Lire", 60), hidden("id fattura", "id fattura"),
                      amount("TImponibile", "Tot Imponibile"), amount("TImposta", "Tot Imposta"),
                      amount("TPreventivo", "Tot Preventivo"), text("note", "Note", 200)}),
        customerList("Ordini", "Ordini da Cliente", "Elenco Ordini", "Data7", "ordcli", "Clientiord",
                     "DOrdiCli", 4,
                     {date("data_fattura"), number("fattura_n", "Numero"), centred("listino", "Listino", 60),
                      centred("inlire", "In Lire", 60), hidden("id fattura", "id fattura"),
                      amount("TImponibile", "Tot Imponibile"), amount("TImposta", "Tot Imposta"),
                      amount("TOrdine", "Tot Ordine"), text("note", "Note", 200)}),
        customerList("DdT", "Documenti di Trasporto", "Elenco DdT", "Data8", "ddt", "Clientiddt", "DDdT", 5,
                     {hidden("id fattura", "id fattura"), date("data_fattura"), number("fattura_n", "Numero"),
                      centred("listino", "Listino", 60), centred("inlire", "In Lire", 60),
                      hidden("EsenteIVA", "EsenteIVA"), centred("data", "Data in.trasporto", 120)}),
    };
    return lists;
}

// Written out field by field because the two kinds share little. The received invoices name no
// editor, so their page gets no button, and they stay in key order with or without a date. The
// sent orders change order: without a date the newest come first, from a date they run by
// ascending "id fattura".
const QList<CardDocumentList>& supplierDocumentLists() {
    static const QList<CardDocumentList> lists{
        {.caption = QStringLiteral("&Fatture ricevute"),
         .title = QStringLiteral("Fatture"),
         .listCaption = QStringLiteral("Elenco Fatture"),
         .dataControl = QStringLiteral("Data5"),
         .table = QStringLiteral("PagamentiFornitori"),
         .partyField = QStringLiteral("id fornitore"),
         .dateField = QStringLiteral("data"),
         .idField = QStringLiteral("id"),
         .onlyType = QStringLiteral("FT"),
         .newestFirst = false,
         .newestFirstFromDate = false,
         .calendarMode = QStringLiteral("Fornitorifat"),
         .columns = {text("doc_num", "Numero", 100), date("data"), centred("inlire", "In Lire", 60),
                     amount("totale", "Totale"), amount("da pagare", "Da liquidare")}},
        {.caption = QStringLiteral("Ordini in&viati"),
         .title = QStringLiteral("Ordini a Fornitore"),
         .listCaption = QStringLiteral("Elenco Ordini"),
         .dataControl = QStringLiteral("Data6"),
         .table = QStringLiteral("ordifor"),
         .partyField = QStringLiteral("id fornitore"),
         .dateField = QStringLiteral("data_fattura"),
         .idField = QStringLiteral("id fattura"),
         .newestFirst = true,
         .newestFirstFromDate = false,
         .calendarMode = QStringLiteral("FornitoriOrd"),
         .editor = QStringLiteral("DOrdiFor"),
         .vediName = QStringLiteral("Ladata1_2"),
         .columns = {date("data_fattura"), number("fattura_n", "Numero"), centred("inlire", "In Lire", 60),
                     text("note", "Note", 240), hidden("id fattura", "ID FATTURA")}},
    };
    return lists;
}

} // namespace contacts
