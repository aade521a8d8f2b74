/*
 * Supplies Italian for two file dialog words, matched by context and source text; other lookups
 * return a null string, meaning no translation here.
 */
#include "update/program/MissingItalianTexts.h"

#include <cstring>

QString MissingItalianTexts::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    if (std::strcmp(sourceText, "Folder") == 0) return QStringLiteral("Cartella");
    if (std::strcmp(sourceText, "Drive") == 0) return QStringLiteral("Unità");
    return {};
}
