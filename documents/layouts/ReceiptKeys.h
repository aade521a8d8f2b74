#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace report {
class ReceiptPrintSource;
}

namespace layouts {

// Which pages print a voice of the receipt layout.
enum class PageClass {
    None,      // printed nowhere (a key without a value on this receipt)
    EveryPage, // one text on every page
    Detail,    // one text per receipt line, the lines spread over the pages
    LastPage,  // one text on the last page
    PageNumber // the box of the page number "p/n"
};

enum class KeySource {
    Nothing,
    CompanyLabel,
    Customer,
    Header,
    Title,
    Currency,
    LineField,
    Summary,
    Total,
    EuroValue,
    PageNumber
};

// One source key of the receipt layout: what it prints and on which pages.
struct ReceiptKey {
    QString key; // as stored in `corrispondenza`, lower case, matched exactly
    KeySource source;
    int index = 0; // label, header, summary or totals box index
    QString field; // the line's field for a detail key
    PageClass pageClass = PageClass::None;
    QString lirePattern; // number pattern of the value on a receipt in Lire; empty: the text unchanged
    QString euroPattern; // the same in Euro
    bool lireOnly = false;
};

// The closed table of the receipt's source keys.
const QList<ReceiptKey>& receiptKeys();
// The key equal to `key`, letter case and blanks included; nullptr for any other text.
const ReceiptKey* findReceiptKey(const QString& key);
// The page class of a key on a receipt in that currency (None for a key that prints nothing there).
PageClass pageClassOf(const ReceiptKey* key, bool inLire);

// The fields of a stored receipt line that the layout prints, in the order a ReceiptLine holds them.
inline constexpr int ReceiptLineFieldCount = 8;
const std::array<QString, ReceiptLineFieldCount>& receiptLineFields();

// One stored line of a receipt: the values of receiptLineFields() in their order, Null where empty.
using ReceiptLine = std::array<QVariant, ReceiptLineFieldCount>;

// The texts a key prints: one for every key but the detail keys, which give one per line.
QStringList keyTexts(const ReceiptKey& key, const report::ReceiptPrintSource& source,
                     const QList<ReceiptLine>& lines, bool inLire);

// The fixed Lire-per-Euro divisor of the Euro counter-value printed on a receipt in Lire.
constexpr double LirePerEuro = 1936.27;

} // namespace layouts
