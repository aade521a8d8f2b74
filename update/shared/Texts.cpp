/*
 * Supplies the Italian wording the program shows and formats the numbers in it. Numbered texts
 * come from one table, and the second form of text fills their placeholders. The other sentences
 * are written out in their own functions. Those that mention sizes go through formatByteSize,
 * which takes its unit names from the same table. The table's numbers must agree with the txt
 * constants in the header, because nothing checks the pairing.
 */
#include "update/shared/Texts.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace liveupdate {

namespace {

// The table is built at the first call and then kept for the whole run, so the returned reference
// stays valid. Within a text, the number and order of the placeholders are a contract with the
// callers, who pass their values by position.
const QHash<int, QString>& table() {
    static const QHash<int, QString> texts{
        {65280, QStringLiteral("Salva aggiornamento su disco")},
        {65281, QStringLiteral("Aggiornamento (Upgrade.exe)|Upgrade.exe|Tutti i file (*.*)|*.*")},
        {65282, QStringLiteral("Non è stato possibile salvare il file \"%s\".")},
        {65283, QStringLiteral("Salvato in \"%s\".")},
        {65284,
         QStringLiteral("Il file di aggiornamento è stato salvato in \"%s\".\nPer aggiornare %s avviare "
                        "manualmente il file salvato su ogni postazione.")},
        {65285, QStringLiteral("Per maggiori informazioni visitare il sito %s.")},
        {65286,
         QStringLiteral("Per verificare la disponibilità della versione più recente di %s è necessario "
                        "avviare una connessione a Internet.\nContinuare?")},
        {65287, QStringLiteral("Connessione al server in corso. Attendere... (%d sec. max)")},
        {65296,
         QStringLiteral("Funzione %s può essere eseguita solo dall'interno delle applicazioni distribuite "
                        "da TALMEX SPA")},
        {65297, QStringLiteral("Non è stato possibile eseguire l'aggiornamento da file:\n%s")},
        {65298, QStringLiteral("Impossibile creare una cartella per scaricare l'aggiornamento.")},
        {65299,
         QStringLiteral("Non è stato possibile verificare la disponibilità dell'aggiornamento sul sito %s.")},
        {65300, QStringLiteral("Eseguire l'aggiornamento scaricato precedentemente?")},
        {65301, QStringLiteral("Nessun aggiornamento disponibile.")},
        {65302,
         QStringLiteral("L'aggiornamento disponibile è già stato scaricato ed eseguito in precedenza.")},
        {65303, QStringLiteral("L'aggiornamento disponibile è già stato scaricato in precedenza.\nSi vuole "
                               "eseguirlo ora?")},
        {65304, QStringLiteral("Si vuole riprovare a scaricare l'aggiornamento?")},
        {65305, QStringLiteral("Errore durante il download dell'aggiornamento.")},
        {65307, QStringLiteral("Errore. Impossibile stabilire la connessione con il server.\nSi consiglia di "
                               "riprovare in un secondo momento.")},
        {65308,
         QStringLiteral("La versione di %s installata sul computer è la più recente disponibile.\nGrazie "
                        "per aver utilizzato %s!")},
        {65309, QStringLiteral("Esegui l'aggiornamento in modalità silenziosa.")},
        {65310, QStringLiteral("Salva su disco...")},
        {65311,
         QStringLiteral("Permette di scegliere la cartella in cui salvare il programma di aggiornamento. "
                        "Il programma di aggiornamento così salvato dovrà essere eseguito manualmente.")},
        {65312, QStringLiteral("Tempo trascorso: %d ore/a %d min.")},
        {65313, QStringLiteral("Tempo trascorso: %d min. %d sec.")},
        {65314, QStringLiteral("Tempo trascorso: %d sec.")},
        {65315, QStringLiteral("Tempo residuo stimato: %d ore/a %d min.")},
        {65316, QStringLiteral("Tempo residuo stimato: %d min. %d sec.")},
        {65317, QStringLiteral("Tempo residuo stimato: %d sec.")},
        {65318, QStringLiteral("Download in corso: scaricati %.0n byte su %.0n.")},
        {65319, QStringLiteral("Velocità media: %s/sec.")},
        {65320, QStringLiteral("E' stato rilevato l'aggiornamento del %s.")},
        {65321, QStringLiteral("Note sull'aggiornamento:")},
        {65322, QStringLiteral("Scarica ed installa")},
        {65323, QStringLiteral("Annulla")},
        {65325, QStringLiteral("File individuato. Preparazione per lo scaricamento in corso...")},
        {65326, QStringLiteral("Aggiornamento prodotto %s:")},
        {65327, QStringLiteral("Attenzione: il server non ha risposto per %d minuti.\nSi consiglia di "
                               "interrompere l'operazione di download e riprovare.\nPer interrompere "
                               "l'operazione selezionare il pulsante Termina.\nPer attendere altri %d minuti "
                               "selezionare il pulsante Attendi.")},
        {65336, QStringLiteral("Applicazione")},
        {65337, QStringLiteral("byte")},
        {65338, QStringLiteral("Kb")},
        {65339, QStringLiteral("Mb")},
        {65340, QStringLiteral("Controllo disponibilità aggiornamenti...")},
        {65341, QStringLiteral("Aggiornamento di %s in corso...")},
        {65342, QStringLiteral(" - estrazioni")},
        {65343, QStringLiteral("Inizio download...")},
    };
    return texts;
}

} // namespace

QString text(int id) {
    return table().value(id);
}

// Walks through the pattern once, copying the plain stretches and putting the next value in place
// of each placeholder. "Tempo trascorso: %d min. %d sec." with "5" and "7" gives "Tempo trascorso:
// 5 min. 7 sec.". Values are never searched for placeholders, so a file name containing "%s" comes
// out unchanged.
QString text(int id, const QStringList& values) {
    // The letters only mark a place: %d and %.0n do no number formatting, so callers pass numbers
    // already turned into text. Any other percent sign stays as it is. A new kind of placeholder
    // in the table must be added here too.
    static const QRegularExpression placeholder(QStringLiteral("%(s|d|\\.0n)"));
    const QString pattern = text(id);
    QString result;
    qsizetype from = 0;
    qsizetype next = 0;
    for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += pattern.mid(from, m.capturedStart() - from);
        // With too few values the remaining placeholders become empty; surplus values are ignored.
        result += next < values.size() ? values[next++] : QString();
        from = m.capturedEnd();
    }
    // Adds what follows the last placeholder, or the whole pattern when it has none. An unknown
    // number has an empty pattern and so gives an empty text.
    return result + pattern.mid(from);
}

QString cannotOverwriteText() {
    return QStringLiteral("Impossibile sovrascrivere il file di destinazione.");
}

QString invalidCodeText() {
    return QStringLiteral("Codice prodotto non valido: non è possibile verificare la disponibilità "
                          "dell'aggiornamento.");
}

QString unverifiableText() {
    return QStringLiteral("L'aggiornamento disponibile non può essere verificato: l'elenco degli "
                          "aggiornamenti non ne riporta il codice di controllo SHA-256: "
                          "l'aggiornamento non viene scaricato.");
}

// Both sizes are rounded for display, so an announced size just over the limit can read the same
// as the limit. Giving both to one arg call fills %1 and %2 in a single pass.
QString packageTooLargeText(qint64 announced, qint64 limit) {
    return QStringLiteral("Il server annuncia un aggiornamento di %1, oltre la dimensione massima "
                          "consentita di %2: il download non è stato eseguito.")
        .arg(formatByteSize(double(announced)), formatByteSize(double(limit)));
}

// A negative amount of free space is shown as "0 byte".
QString noSpaceText(qint64 announced, qint64 available) {
    return QStringLiteral("Spazio su disco insufficiente per scaricare l'aggiornamento di %1 (spazio "
                          "libero: %2): il download non è stato eseguito.")
        .arg(formatByteSize(double(announced)), formatByteSize(double(std::max<qint64>(available, 0))));
}

// The main function also sets this as the application's display name, so a change of wording shows
// there as well.
QString serviceTitle() {
    return QStringLiteral("Talmex Live Update");
}

// Chooses the unit first and then the decimals, so that about three digits are shown whatever the
// size. For example, 2500000 bytes are 2441.41 Kb, which is at least 1024, so they become 2.384 Mb
// and read "2,38 Mb".
QString formatByteSize(double bytes) {
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // Below 1 Kb the count is shown whole. The argument may have a fraction, as an average speed
    // does: 2.5 gives "2 byte" and 3.5 gives "4 byte".
    if (bytes < 1024) {
        // Halves go to the even neighbour (the default rounding mode).
        return QString::number(static_cast<qint64>(std::nearbyint(bytes))) + QLatin1Char(' ') +
               text(txt::Byte);
    }
    double value = bytes / 1024;
    QString unit = text(txt::Kb);
    // The change to Mb comes at exactly 1048576 bytes; one byte less is still shown in Kb. Mb is
    // the largest unit, so 2 GiB are shown as 2048 of them.
    if (value / 1024 >= 1) {
        value /= 1024;
        unit = text(txt::Mb);
    }
    // Two decimals below 10, one below 100, none from there on: 1536 bytes give "1,50 Kb", 51200
    // give "50,0 Kb" and 153600 give "150 Kb".
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    return italian.toString(value, 'f', decimals) + QLatin1Char(' ') + unit;
}

// A fraction is rounded, not cut off: 99.6 gives "100". A double holds whole numbers exactly up to
// 2^53, far above any package size.
QString formatCount(double value) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(value, 'f', 0);
}

} // namespace liveupdate
