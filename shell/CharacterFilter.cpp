/*
 * Checks the whole text of a line edit at each change: validate() turns a to z into capitals in
 * place when asked, then accepts or refuses the text by one test on its characters. The static
 * helpers each build a filter with the field as its parent and hand it to install().
 */
#include "shell/CharacterFilter.h"

#include <QLineEdit>

#include <algorithm>

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isPlainCapital(QChar c) {
    return c >= u'A' && c <= u'Z';
}

} // namespace

CharacterFilter::CharacterFilter(std::function<bool(QChar)> admits, bool capitals, QObject* parent)
    : QValidator(parent), admits_(std::move(admits)), capitals_(capitals) {}

QValidator::State CharacterFilter::validate(QString& input, int& pos) const {
    Q_UNUSED(pos)
    if (capitals_) {
        for (QChar& c : input) {
            if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
        }
    }
    // Tested after the change of case, so code() takes a typed "ab-1" as "AB-1". Empty text
    // passes; one refused character makes the whole text Invalid, never Intermediate.
    return std::all_of(input.cbegin(), input.cend(), admits_) ? Acceptable : Invalid;
}

void CharacterFilter::install(QLineEdit* field, CharacterFilter* filter, int maxLength) {
    field->setValidator(filter);
    // Zero leaves the field's own limit alone.
    if (maxLength > 0) field->setMaxLength(maxLength);
}

void CharacterFilter::capitals(QLineEdit* field, int maxLength) {
    install(field, new CharacterFilter([](QChar) { return true; }, true, field), maxLength);
}

void CharacterFilter::code(QLineEdit* field, int maxLength) {
    auto admits = [](QChar c) {
        return isDigit(c) || isPlainCapital(c) || c == u' ' || c == u'-' || c == u'/';
    };
    install(field, new CharacterFilter(admits, true, field), maxLength);
}

void CharacterFilter::time(QLineEdit* field, int maxLength) {
    auto admits = [](QChar c) { return isDigit(c) || c == u'.'; };
    install(field, new CharacterFilter(admits, false, field), maxLength);
}
