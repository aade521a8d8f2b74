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
QString plainCapitals(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    }
    return text;
}

// A character an article code may hold: a letter of any alphabet, a digit or "/".
bool isCodeCharacter(QChar c) {
    return isDigit(c) || c.isLetter() || c == u'/';
}

// Where the characters an edit brought in stand in its text, from what the field showed before it:
// they end at the cursor (typing and pasting leave it after them) and start where the text kept from
// before ends. [start, end) is empty when nothing came in (a deletion).
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
};
Span broughtIn(const QString& before, const QString& after, int pos) {
    qsizetype end = std::clamp<qsizetype>(pos, 0, after.size());
    qsizetype tail = after.size() - end;
    if (tail > before.size() || !before.endsWith(QStringView(after).mid(end))) {
        // The text after the cursor is not the one kept: the change is where the two texts differ.
        tail = 0;
        while (tail < after.size() && tail < before.size() &&
               after.at(after.size() - 1 - tail) == before.at(before.size() - 1 - tail))
            ++tail;
        end = after.size() - tail;
    }
    qsizetype start = 0;
    const qsizetype kept = std::min(end, before.size() - tail);
    while (start < kept && after.at(start) == before.at(start))
        ++start;
    return {start, end};
}

// The letters just typed or pasted turned into capitals (every letter, or the plain a to z only);
// what the field held before stays as it was. The cursor stays after the same characters, since
// upper-casing may lengthen the text ("ß" becomes "SS").
void capitals(QString& input, int& pos, const QString& before, bool plainOnly = false) {
    const Span typed = broughtIn(before, input, pos);
    if (typed.end <= typed.start) return;
    const QString letters = input.mid(typed.start, typed.end - typed.start);
    const QString raised = plainOnly ? plainCapitals(letters) : letters.toUpper();
    input.replace(typed.start, letters.size(), raised);
    if (pos >= typed.end) pos += int(raised.size() - letters.size());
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
    m_shown = field->text();
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text; });
}

// A change the user makes (typing, pasting, dropping) is one step of the field's undo history;
// setText() empties that history before the text is checked.
bool KeyFilterValidator::typedByUser() const {
    return !m_field || m_field->isUndoAvailable();
}

QValidator::State KeyFilterValidator::validate(QString& input, int& pos) const {
    // A text the program writes into the field (a stored value shown, a default) is shown and kept
    // as it is: the rules act on what the user types.
    if (!typedByUser()) return Acceptable;
    keepToOneLine(input, pos);
    const State state = applyFilter(input, pos);
    if (state != Invalid && m_maxLength > 0)
        cutTo(input, pos, std::max<qsizetype>(m_maxLength, m_shown.size()));
    return state;
}

QValidator::State KeyFilterValidator::applyFilter(QString& input, int& pos) const {
    switch (m_filter) {
    case KeyFilter::Free:
        return Acceptable;
    case KeyFilter::UpperCase:
        capitals(input, pos, m_shown);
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
        capitals(input, pos, m_shown);
        return Acceptable;
    case KeyFilter::CodeSlash:
        if (!std::all_of(input.cbegin(), input.cend(), isCodeCharacter)) return Invalid;
        capitals(input, pos, m_shown);
        return Acceptable;
    case KeyFilter::PlainCapitals:
        capitals(input, pos, m_shown, true);
        return Acceptable;
    case KeyFilter::BarCode:
        if (!std::all_of(input.cbegin(), input.cend(),
                         [](QChar c) { return isCodeCharacter(c) || c == u' ' || c == u'-'; }))
            return Invalid;
        capitals(input, pos, m_shown);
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
