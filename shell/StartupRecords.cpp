/*
 * Reads the main window's start-up values and the stored database version through one recordset
 * that the caller lends. Each table is selected in turn, so a value must be taken out before the
 * next pointAt() moves the recordset on. A database error leaves read() for the caller to handle,
 * while checkVersion() turns a failure to read its table into a VersionState.
 */
#include "StartupRecords.h"

#include "platform/db/Recordset.h"
#include "platform/money/Money.h"
#include "platform/ui/BgrColour.h"

namespace shell {

namespace {

// Points the data control at `table` and refreshes it, as the load does before each read.
void pointAt(db::Recordset& data, const QString& table) {
    data.setRecordSource(table);
    data.refresh();
}

QString textOf(const db::Recordset& data, const QString& field) {
    return data.hasCurrent() ? data.text(field) : QString();
}

} // namespace

StartupRecords StartupRecords::read(db::Recordset& data) {
    StartupRecords r;

    pointAt(data, QStringLiteral("configura"));
    r.euroText = textOf(data, QStringLiteral("euro"));
    r.euroRate = money::parseNumber(r.euroText).value_or(0.0);

    pointAt(data, QStringLiteral("numerazioni"));
    // A missing row and a stored Null both end as a null QVariant, so one test picks the default
    // colour.
    const QVariant colour = data.hasCurrent() ? data.field(QStringLiteral("colore")) : QVariant();
    r.frameColour = ui::colourFromBgr(colour.isNull() ? kDefaultFrameColour : colour.toLongLong());

    pointAt(data, QStringLiteral("Anagrafica Azienda"));
    for (const char* field :
         {"ragione", "sociale", "indirizzo", "cap", "citta", "pr", "piva", "codfis", "nazione"})
        r.companyLabels << textOf(data, QString::fromLatin1(field));
    return r;
}

VersionState checkVersion(db::Recordset& data) {
    try {
        pointAt(data, QStringLiteral("Versione"));
    } catch (const db::DbError& e) {
        return e.number() == db::err::MissingTable ? VersionState::Outdated : VersionState::Unchecked;
    }
    const QString numero = data.hasCurrent() && !data.isNull(QStringLiteral("numero"))
                               ? data.text(QStringLiteral("numero"))
                               : QStringLiteral("0");
    // The texts must match exactly: without a row "0" is compared with "4.1.4", giving Outdated,
    // and "4.1.5" would give Outdated too.
    return numero == kCurrentVersion ? VersionState::Current : VersionState::Outdated;
}

} // namespace shell
