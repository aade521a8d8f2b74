#pragma once

#include "platform/db/Database.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace db {
class Recordset;
}

namespace shell {

// The database version this program works with.
inline const QString kCurrentVersion = QStringLiteral("4.1.4");

// The default frame colour, &H808080, when none is stored.
inline constexpr qint64 kDefaultFrameColour = 0x808080;

// What the main window reads from the single-row tables when it loads. A table without its row
// reads as a row of Nulls: the program starts with an empty rate, the default colour and empty
// company labels instead of stopping.
struct StartupRecords {
    QString euroText;          // configura.euro as stored, "" for Null
    double euroRate = 0;       // the same read as an Italian number; 0 when it is Null or not a number
    QColor frameColour;        // Numerazioni.colore, or the default grey
    QStringList companyLabels; // the nine labels, Label5(0) to Label5(8)

    // Reads the rows through the main window's data control, re-pointing it at each table.
    static StartupRecords read(db::Recordset& data);
};

// The outcome of the version check.
enum class VersionState {
    Current,  // Versione.numero is exactly the current version
    Outdated, // another text, Null, no row, or no Versione table: the upgrade is needed
    Unchecked // the table could not be read for another reason: no check is made
};

VersionState checkVersion(db::Recordset& data);

} // namespace shell
