#pragma once

#include <QValidator>

class QLineEdit;
class QWidget;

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
    // Codes typed or read by a bar-code reader: every character an article code may hold, and blank
    // and "-" besides, so that every stored code can be looked for.
    BarCode,
    Time,      // "hh.mm.ss": digits and full stops
    CodeSlash, // as DigitsUpper, and "/": article codes
    PriceList, // the digits 1 to 5 only: the number of a price list
};

// The validator behind a key filter. Text that breaks the filter is refused whole: a pasted
// "abc123" leaves a digit field as it was. The filters that change letters (capitals) change the
// letters typed or pasted only: what the field held before stays as it was. Whatever the filter, a
// one-line field never takes a control character (NUL, tab, line feed, escape, ...) nor a line
// break: they are dropped from what is typed or pasted.
//
// The filter and the maximum length act on what the user types or pastes, never on what the
// program writes into the field with setText(): a stored value or a default is shown and stored as
// it is. Text typed beyond the limit is cut between characters, never inside one (a surrogate pair
// or an accent stays whole).
class KeyFilterValidator : public QValidator {
    Q_OBJECT
public:
    // The parent is the field the validator serves.
    explicit KeyFilterValidator(KeyFilter filter, int maxLength = 0, QLineEdit* field = nullptr);

    KeyFilter filter() const { return m_filter; }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    State validate(QString& input, int& pos) const override;

private:
    State applyFilter(QString& input, int& pos) const;
    bool typedByUser() const;

    KeyFilter m_filter;
    int m_maxLength; // 0: no limit
    const QLineEdit* m_field;
    QString m_shown; // the field's text before the change being checked
};

// Sets the field's key filter and, when maxLength is above 0, its maximum length (otherwise the
// length set before stays).
void setKeyFilter(QLineEdit* field, KeyFilter filter, int maxLength = 0);

// Sets the longest text the user can type into the field (0: no limit), keeping its key filter.
void setMaxLength(QLineEdit* field, int maxLength);
// The longest text the user can type into the field, 0 when there is no limit.
int typingLimit(const QLineEdit* field);

// Drops from a one-line text the characters no one-line field holds (control characters, line and
// paragraph separators); the cursor stays after the same characters it followed. Every one-line
// editor's validator applies it, the key filters' and the lines grid's cells alike.
void keepToOneLine(QString& input, int& pos);

// Keeps a multi-line box (a plain or rich text edit) to text: line breaks and tabs stay, every other
// control character (NUL, bell, escape, ...) typed or pasted is dropped at once, as a one-line field
// drops it. The field look calls it for every such box of a window.
void guardTextBox(QWidget* box);

// Gives the field the filter every one-line field has (no control characters) when it has no
// validator yet. The field look calls it for every field of a window.
void guardOneLineField(QLineEdit* field);

} // namespace ui
