#pragma once

#include <QValidator>

class QLineEdit;

namespace ui {

// What a field lets the user type. Checked on the field's whole text, so a paste cannot bypass it.
enum class KeyFilter {
    Free,        // anything
    UpperCase,   // anything, letters turned into capitals (accented ones too)
    Digits,      // 0-9 only
    DigitsComma, // digits and one decimal comma: Euro amounts
    DigitsSlash, // digits and slashes: dates
    // Digits and commas, as many as typed: a number whose form is checked when it is stored, so
    // that a stray comma is refused there rather than dropped while typing.
    DigitsCommas,
    DigitsUpper, // digits and letters, the letters turned into capitals: codes
    // Anything, only the plain letters a to z turned into capitals: an accented letter keeps its
    // case, as it always did in the firm's name and address fields.
    PlainCapitals,
    // Codes typed or read by a bar-code reader: digits, capitals, blank, "-" and "/" (a to z become
    // capitals, anything else is refused).
    BarCode,
    Time,      // "hh.mm.ss": digits and full stops
    CodeSlash, // as DigitsUpper, and "/": article codes
    PriceList, // the digits 1 to 5 only: the number of a price list
};

// The validator behind a key filter. Text that breaks the filter is refused whole: a pasted
// "abc123" leaves a digit field as it was.
class KeyFilterValidator : public QValidator {
    Q_OBJECT
public:
    explicit KeyFilterValidator(KeyFilter filter, QObject* parent = nullptr);

    KeyFilter filter() const { return filter_; }
    State validate(QString& input, int& pos) const override;

private:
    KeyFilter filter_;
};

// Sets the field's key filter and, when maxLength is above 0, its maximum length.
void setKeyFilter(QLineEdit* field, KeyFilter filter, int maxLength = 0);

} // namespace ui
