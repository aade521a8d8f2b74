#pragma once

#include <QValidator>
#include <functional>

class QLineEdit;

// A field's key filter where the shared filters do not fit: the characters a field admits, with
// the letters a to z turned into capitals. Only the plain letters change: an accented letter keeps
// its case, as it always did in these fields. The whole text is checked, so a paste cannot bring in
// a character that typing would refuse.
class CharacterFilter : public QValidator {
    Q_OBJECT
public:
    CharacterFilter(std::function<bool(QChar)> admits, bool capitals, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    // Every character, a to z in capitals (names, firm name, province).
    static void capitals(QLineEdit* field, int maxLength = 0);
    // Codes typed or read by a bar-code reader: digits, capitals, blank, "-" and "/".
    static void code(QLineEdit* field, int maxLength = 0);
    // Times "hh.mm.ss": digits and full stops.
    static void time(QLineEdit* field, int maxLength = 0);

private:
    static void install(QLineEdit* field, CharacterFilter* filter, int maxLength);

    std::function<bool(QChar)> admits_;
    bool capitals_;
};
