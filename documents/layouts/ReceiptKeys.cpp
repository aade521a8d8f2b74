/*
 * Ties each source key of the receipt layout to a value of the receipt and turns that value into
 * printable texts. A caller finds a key with findReceiptKey, asks pageClassOf whether it prints in
 * the receipt's currency, then has keyTexts fetch the value by the key's source and write it with
 * the Lire or Euro pattern. Line fields pass through lineText and valueText, box numbers through
 * boxNumber. The key table is built on first use and never changed, so pointers into it stay
 * valid.
 */
#include "documents/layouts/ReceiptKeys.h"

#include "platform/money/Money.h"
#include "platform/report/ReceiptPrint.h"
#include "platform/ui/RecordsetModel.h"

#include <QHash>
#include <algorithm>
#include <bit>

namespace layouts {

namespace {

// The patterns are globals copied into the key table, so receiptKeys() must not be called during
// static initialisation, when they may still be empty.
const QString Lire0 = QStringLiteral("###,###,###,##0");
const QString Euro2 = QStringLiteral("###,###,###,##0.00");
const QString LinesLire = QStringLiteral("###,###,##0");
const QString LinesEuro = QStringLiteral("###,###,##0.00");
const QString TotalsEuro = QStringLiteral("###,###,##0.00");
const QString Rate = QStringLiteral("##0.0");
const QString Quantity = QStringLiteral("###,##0.000");

QList<ReceiptKey> buildKeys() {
    QList<ReceiptKey> keys;
    for (int i = 0; i <= 8; ++i)
        keys << ReceiptKey{.key = QStringLiteral("lamain.label5(%1)").arg(i),
                           .source = KeySource::CompanyLabel,
                           .index = i,
                           .pageClass = PageClass::EveryPage};
    keys << ReceiptKey{
        .key = QStringLiteral("combo"), .source = KeySource::Customer, .pageClass = PageClass::EveryPage};
    for (int i = 0; i <= 17; ++i) {
        // The receipt has no header box 9 (the payment of the other documents): the key prints nothing.
        const bool exists = i != 9;
        keys << ReceiptKey{.key = QStringLiteral("text1(%1)").arg(i),
                           .source = exists ? KeySource::Header : KeySource::Nothing,
                           .index = i,
                           .pageClass = exists ? PageClass::EveryPage : PageClass::None};
    }
    keys << ReceiptKey{
        .key = QStringLiteral("ricevuta"), .source = KeySource::Title, .pageClass = PageClass::EveryPage};

    // `column` serves only to build the key text; the value is found through `field`, which must
    // match a name in receiptLineFields() exactly or the column prints blank. Column 8 has no key.
    // An empty pattern leaves the value as its display text.
    const struct {
        int column;
        const char* field;
        QString lire;
        QString euro;
    } details[] = {
        {1, "codice", {}, {}},  {2, "articolo", {}, {}},
        {3, "unità", {}, {}},   {4, "qtà", Quantity, Quantity},
        {5, "iva", Rate, Rate}, {6, "prezzoconiva", LinesLire, LinesEuro},
        {7, "sconto", {}, {}},  {9, "importoconiva", LinesLire, LinesEuro},
    };
    for (const auto& d : details)
        keys << ReceiptKey{.key = QStringLiteral("grid.columns(%1).text").arg(d.column),
                           .source = KeySource::LineField,
                           .field = QString::fromUtf8(d.field),
                           .pageClass = PageClass::Detail,
                           .lirePattern = d.lire,
                           .euroPattern = d.euro};

    // Each row takes five box numbers, and the boxes at offsets 1 and 2 get no key. Row 2 gives
    // text4(10) as a rate, text4(13) and text4(14) as amounts.
    for (int row = 0; row < 5; ++row) {
        keys << ReceiptKey{.key = QStringLiteral("text4(%1)").arg(5 * row),
                           .source = KeySource::Summary,
                           .index = 5 * row,
                           .pageClass = PageClass::LastPage,
                           .lirePattern = Rate,
                           .euroPattern = Rate};
        for (int offset : {3, 4})
            keys << ReceiptKey{.key = QStringLiteral("text4(%1)").arg(5 * row + offset),
                               .source = KeySource::Summary,
                               .index = 5 * row + offset,
                               .pageClass = PageClass::LastPage,
                               .lirePattern = Lire0,
                               .euroPattern = Euro2};
    }
    for (int i = 0; i <= 4; ++i)
        keys << ReceiptKey{.key = QStringLiteral("text5(%1)").arg(i),
                           .source = KeySource::Total,
                           .index = i,
                           .pageClass = PageClass::LastPage,
                           .lirePattern = Lire0,
                           .euroPattern = TotalsEuro};
    keys << ReceiptKey{
        .key = QStringLiteral("opti(0)"), .source = KeySource::Currency, .pageClass = PageClass::LastPage};
    // The value is already in Euro, hence a Euro pattern in the Lire slot; the Euro slot stays
    // empty because lireOnly stops the key on a Euro receipt.
    keys << ReceiptKey{.key = QStringLiteral("nessuno"),
                       .source = KeySource::EuroValue,
                       .pageClass = PageClass::LastPage,
                       .lirePattern = Euro2,
                       .lireOnly = true};
    keys << ReceiptKey{
        .key = QStringLiteral("pagina"), .source = KeySource::PageNumber, .pageClass = PageClass::PageNumber};
    return keys;
}

// A box's text read as a number in the Italian form, thousands points allowed, and written with
// the pattern; an empty text stays empty and any other text is printed as it stands.
QString boxNumber(const QString& text, const QString& pattern) {
    if (text.isEmpty()) return {};
    const std::optional<double> value = money::parseNumber(text);
    return value ? money::formatPattern(*value, pattern) : text;
}

// The text of one value of a line field.
QString valueText(const ReceiptKey& key, const QVariant& value, const QString& pattern) {
    if (key.field == u"qtà") {
        // A zero quantity (text and reference lines) prints nothing.
        const QString plain = ui::RecordsetModel::displayText(value);
        // Tested before the pattern is applied, since its forced decimals would print a zero
        // quantity as a number.
        if (plain.isEmpty() || plain == u"0") return {};
    }
    if (pattern.isEmpty()) return ui::RecordsetModel::displayText(value);
    // A stored text can convert too: "12.5" gets the pattern, while "12,5" is not a number to
    // QVariant and prints as stored.
    bool number = false;
    const double x = value.toDouble(&number);
    if (!number) return value.toString();
    return money::formatPattern(x, pattern);
}

// The texts of one field over a receipt's lines: rates, discounts, quantities and prices repeat,
// and each distinct stored number (told apart by its bits) is written once.
using FormattedNumbers = QHash<quint64, QString>;

// `formatted` is keyed by the number alone, so one cache may serve only one field in one currency;
// keyTexts makes a new one per call. Null gives an empty text, and values not stored as doubles
// bypass the cache.
QString lineText(const ReceiptKey& key, const QVariant& value, bool inLire, FormattedNumbers& formatted) {
    if (value.isNull() || !value.isValid()) return {};
    const QString pattern = inLire ? key.lirePattern : key.euroPattern;
    if (value.typeId() != QMetaType::Double) return valueText(key, value, pattern);
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN find its own entry, which comparing
    // doubles would not.
    const quint64 bits = std::bit_cast<quint64>(value.toDouble());
    auto it = formatted.constFind(bits);
    if (it == formatted.constEnd()) it = formatted.insert(bits, valueText(key, value, pattern));
    return it.value();
}

} // namespace

// loadReceiptData selects these names as columns and stores them by position, and keyTexts uses
// the same position to read a line. A new field therefore needs ReceiptLineFieldCount raised with
// it.
const std::array<QString, ReceiptLineFieldCount>& receiptLineFields() {
    static const std::array<QString, ReceiptLineFieldCount> fields{
        QStringLiteral("codice"), QStringLiteral("articolo"),     QStringLiteral("unità"),
        QStringLiteral("qtà"),    QStringLiteral("iva"),          QStringLiteral("prezzoconiva"),
        QStringLiteral("sconto"), QStringLiteral("importoconiva")};
    return fields;
}

const QList<ReceiptKey>& receiptKeys() {
    static const QList<ReceiptKey> keys = buildKeys();
    return keys;
}

const ReceiptKey* findReceiptKey(const QString& key) {
    for (const ReceiptKey& k : receiptKeys())
        if (k.key == key) return &k;
    return nullptr;
}

// Accepts the nullptr of a failed lookup. "nessuno" gives LastPage in Lire and None in Euro.
PageClass pageClassOf(const ReceiptKey* key, bool inLire) {
    if (!key || (key->lireOnly && !inLire)) return PageClass::None;
    return key->pageClass;
}

// For a line field, text k belongs to line k: blank values keep their place, because the printer
// picks texts by line number.
QStringList keyTexts(const ReceiptKey& key, const report::ReceiptPrintSource& source,
                     const QList<ReceiptLine>& lines, bool inLire) {
    const QString pattern = inLire ? key.lirePattern : key.euroPattern;
    switch (key.source) {
    case KeySource::Nothing:
    // The printer writes the page number itself, once it knows the page count.
    case KeySource::PageNumber:
        return {QString()};
    case KeySource::CompanyLabel:
        return {report::companyLabel(key.index)};
    case KeySource::Customer:
        return {source.customerName()};
    case KeySource::Header:
        return {source.headerText(key.index)};
    case KeySource::Title:
        return {QStringLiteral("Ricevuta Fiscale")};
    case KeySource::Currency:
        return {inLire ? QStringLiteral("Lire") : QStringLiteral("Euro")};
    case KeySource::Summary:
        return {boxNumber(source.summaryText(key.index), pattern)};
    case KeySource::Total:
        return {boxNumber(source.totalText(key.index), pattern)};
    case KeySource::EuroValue: {
        if (!inLire) return {QString()};
        // Totals box 4 is read back from its text: "193.627" becomes 193627, and divided by
        // 1936.27 gives 100. A total that cannot be read prints nothing here, whereas boxNumber
        // would print its text unchanged.
        const std::optional<double> total = money::parseNumber(source.totalText(4));
        return {total ? money::formatPattern(*total / LirePerEuro, pattern) : QString()};
    }
    case KeySource::LineField: {
        const auto& fields = receiptLineFields();
        const auto field = std::find(fields.begin(), fields.end(), key.field);
        QStringList texts;
        texts.reserve(lines.size());
        FormattedNumbers formatted;
        for (const ReceiptLine& line : lines)
            texts << (field == fields.end() ? QString()
                                            : lineText(key, line[field - fields.begin()], inLire, formatted));
        return texts;
    }
    }
    return {QString()};
}

} // namespace layouts
