#include "platform/ui/KeyFilterValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace ui {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isPlainCapital(QChar c) {
    return c >= u'A' && c <= u'Z';
}

// a to z become A to Z; every other character stays as it is.
void plainCapitals(QString& input) {
    for (QChar& c : input) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    }
}

} // namespace

KeyFilterValidator::KeyFilterValidator(KeyFilter filter, QObject* parent)
    : QValidator(parent), filter_(filter) {}

QValidator::State KeyFilterValidator::validate(QString& input, int& pos) const {
    switch (filter_) {
    case KeyFilter::Free:
        return Acceptable;
    case KeyFilter::UpperCase: {
        // Upper-casing may lengthen the text ("ß" becomes "SS"); the cursor keeps its distance from the end.
        const qsizetype fromEnd = input.size() - pos;
        input = input.toUpper();
        pos = int(std::max<qsizetype>(0, input.size() - fromEnd));
        return Acceptable;
    }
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
    case KeyFilter::CodeSlash: {
        const bool slash = filter_ == KeyFilter::CodeSlash;
        if (!std::all_of(input.cbegin(), input.cend(),
                         [slash](QChar c) { return isDigit(c) || c.isLetter() || (slash && c == u'/'); }))
            return Invalid;
        const qsizetype fromEnd = input.size() - pos;
        input = input.toUpper();
        pos = int(std::max<qsizetype>(0, input.size() - fromEnd));
        return Acceptable;
    }
    case KeyFilter::PlainCapitals:
        plainCapitals(input);
        return Acceptable;
    case KeyFilter::BarCode:
        plainCapitals(input);
        return std::all_of(input.cbegin(), input.cend(),
                           [](QChar c) {
                               return isDigit(c) || isPlainCapital(c) || c == u' ' || c == u'-' || c == u'/';
                           })
                   ? Acceptable
                   : Invalid;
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

void setKeyFilter(QLineEdit* field, KeyFilter filter, int maxLength) {
    // The field owns its validator; a filter set again replaces the previous one.
    if (auto* previous = qobject_cast<KeyFilterValidator*>(const_cast<QValidator*>(field->validator()))) {
        field->setValidator(nullptr);
        delete previous;
    }
    if (filter != KeyFilter::Free) field->setValidator(new KeyFilterValidator(filter, field));
    if (maxLength > 0) field->setMaxLength(maxLength);
}

} // namespace ui
