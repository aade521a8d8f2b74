#pragma once

#include <QTranslator>

// Qt's Italian catalogue leaves a few words of the file dialog in English (the type of a folder, of
// a drive). Installed after that catalogue, this translator gives them in Italian and leaves every
// other text to it.
class MissingItalianTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
