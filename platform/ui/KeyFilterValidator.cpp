#include "platform/ui/KeyFilterValidator.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// a to z become A to Z; every other character stays as it is.
void plainCapitals(QString& input) {
    for (QChar& c : input) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    }
}

// A character an article code may hold: a letter of any alphabet, a digit or "/".
bool isCodeCharacter(QChar c) {
    return isDigit(c) || c.isLetter() || c == u'/';
}

// Letters turned into capitals; the cursor keeps its distance from the end, since upper-casing may
// lengthen the text ("ß" becomes "SS").
void capitals(QString& input, int& pos) {
    const qsizetype fromEnd = input.size() - pos;
    input = input.toUpper();
    pos = int(std::max<qsizetype>(0, input.size() - fromEnd));
}

// What a one-line field never holds: control characters and line or paragraph separators.
bool breaksTheLine(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// What a multi-line box never holds: a control character other than the line break and the tab.
bool strayInText(QChar c) {
    return c.category() == QChar::Other_Control && c != u'\n' && c != u'\t';
}

constexpr const char* textGuardProperty = "ambrevoTextGuard";

// Removes from the box's document, in the same undo step as the edit that brought them, the
// characters a multi-line box never holds. The box's cursor stays after the same characters.
template <typename Box> void keepBoxToText(Box* box) {
    if (box->property(textGuardProperty).toBool()) return;
    box->setProperty(textGuardProperty, true);
    QObject::connect(box, &Box::textChanged, box, [box] {
        QTextDocument* document = box->document();
        // A document position is an index of its plain text: separators are one character each.
        const QString text = document->toPlainText();
        if (std::none_of(text.cbegin(), text.cend(), strayInText)) return;
        QTextCursor edit(document);
        edit.joinPreviousEditBlock();
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (!strayInText(text.at(i))) continue;
            edit.setPosition(int(i));
            edit.deleteChar();
        }
        edit.endEditBlock();
    });
}

// The last boundary between characters at or before `at` (a surrogate pair or a letter with its
// accents is one character).
qsizetype boundaryBefore(const QString& text, qsizetype at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    if (finder.isAtBoundary()) return at;
    return std::max<qsizetype>(0, finder.toPreviousBoundary());
}

// Cuts a text that an edit made longer than `allowed`: the characters just typed, those before the
// cursor, go first; a cursor too near the start cuts the end.
void cutTo(QString& input, int& pos, qsizetype allowed) {
    const qsizetype excess = input.size() - allowed;
    if (excess <= 0) return;
    if (pos >= excess) {
        const qsizetype from = boundaryBefore(input, pos - excess);
        input.remove(from, pos - from);
        pos = int(from);
    } else {
        input.truncate(boundaryBefore(input, allowed));
        pos = int(std::min<qsizetype>(pos, input.size()));
    }
}

} // namespace

void keepToOneLine(QString& input, int& pos) {
    if (std::none_of(input.cbegin(), input.cend(), breaksTheLine)) return;
    QString kept;
    kept.reserve(input.size());
    int keptPos = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (breaksTheLine(input.at(i))) continue;
        kept.append(input.at(i));
        if (i < pos) ++keptPos;
    }
    input = kept;
    pos = keptPos;
}

KeyFilterValidator::KeyFilterValidator(KeyFilter filter, int maxLength, QLineEdit* field)
    : QValidator(field), m_filter(filter), m_maxLength(maxLength), m_field(field) {
    if (!field) return;
    m_shownLength = field->text().size();
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_shownLength = text.size(); });
}

// A change the user makes (typing, pasting, dropping) is one step of the field's undo history;
// setText() empties that history before the text is checked.
bool KeyFilterValidator::typedByUser() const {
    return !m_field || m_field->isUndoAvailable();
}

QValidator::State KeyFilterValidator::validate(QString& input, int& pos) const {
    keepToOneLine(input, pos);
    const State state = applyFilter(input, pos);
    if (state != Invalid && m_maxLength > 0 && typedByUser())
        cutTo(input, pos, std::max<qsizetype>(m_maxLength, m_shownLength));
    return state;
}

QValidator::State KeyFilterValidator::applyFilter(QString& input, int& pos) const {
    switch (m_filter) {
    case KeyFilter::Free:
        return Acceptable;
    case KeyFilter::UpperCase:
        capitals(input, pos);
        return Acceptable;
    case KeyFilter::Digits:
        return std::all_of(input.cbegin(), input.cend(), isDigit) ? Acceptable : Invalid;
    case KeyFilter::DigitsComma: {
        int commas = 0;
        for (QChar c : input) {
            if (c == u',')
                ++commas;
            else if (!isDigit(c))
                return Invalid;
        }
        return commas <= 1 ? Acceptable : Invalid;
    }
    case KeyFilter::DigitsCommas:
        return std::all_of(input.cbegin(), input.cend(), [](QChar c) { return isDigit(c) || c == u','; })
                   ? Acceptable
                   : Invalid;
    case KeyFilter::DigitsSlash:
        return std::all_of(input.cbegin(), input.cend(), [](QChar c) { return isDigit(c) || c == u'/'; })
                   ? Acceptable
                   : Invalid;
    case KeyFilter::DigitsUpper:
        if (!std::all_of(input.cbegin(), input.cend(), [](QChar c) { return isDigit(c) || c.isLetter(); }))
            return Invalid;
        capitals(input, pos);
        return Acceptable;
    case KeyFilter::CodeSlash:
        if (!std::all_of(input.cbegin(), input.cend(), isCodeCharacter)) return Invalid;
        capitals(input, pos);
        return Acceptable;
    case KeyFilter::PlainCapitals:
        plainCapitals(input);
        return Acceptable;
    case KeyFilter::BarCode:
        if (!std::all_of(input.cbegin(), input.cend(),
                         [](QChar c) { return isCodeCharacter(c) || c == u' ' || c == u'-'; }))
            return Invalid;
        capitals(input, pos);
        return Acceptable;
    case KeyFilter::PriceList:
        return std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'1' && c <= u'5'; })
                   ? Acceptable
                   : Invalid;
    case KeyFilter::Time:
        return std::all_of(input.cbegin(), input.cend(), [](QChar c) { return isDigit(c) || c == u'.'; })
                   ? Acceptable
                   : Invalid;
    }
    return Acceptable;
}

namespace {

KeyFilterValidator* keyFilterOf(const QLineEdit* field) {
    return qobject_cast<KeyFilterValidator*>(const_cast<QValidator*>(field->validator()));
}

} // namespace

void setKeyFilter(QLineEdit* field, KeyFilter filter, int maxLength) {
    // The field owns its validator; a filter set again replaces the previous one.
    if (KeyFilterValidator* previous = keyFilterOf(field)) {
        if (maxLength <= 0) maxLength = previous->maxLength();
        field->setValidator(nullptr);
        delete previous;
    }
    field->setValidator(new KeyFilterValidator(filter, std::max(maxLength, 0), field));
}

void setMaxLength(QLineEdit* field, int maxLength) {
    if (KeyFilterValidator* filter = keyFilterOf(field))
        filter->setMaxLength(std::max(maxLength, 0));
    else if (!field->validator())
        field->setValidator(new KeyFilterValidator(KeyFilter::Free, std::max(maxLength, 0), field));
    else // a validator of its own already bounds what the field takes
        field->setMaxLength(maxLength > 0 ? maxLength : 32767);
}

int typingLimit(const QLineEdit* field) {
    if (const KeyFilterValidator* filter = keyFilterOf(field))
        if (filter->maxLength() > 0) return filter->maxLength();
    return field->maxLength() < 32767 ? field->maxLength() : 0;
}

void guardOneLineField(QLineEdit* field) {
    if (!field->validator()) field->setValidator(new KeyFilterValidator(KeyFilter::Free, 0, field));
}

void guardTextBox(QWidget* box) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        keepBoxToText(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        keepBoxToText(rich);
}

} // namespace ui
