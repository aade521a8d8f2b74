/*
 * Sets up the shared list window for the clienti table, passing queries, columns, report and card
 * to the base constructor in one ListConfig. The base class does the work from there; a row
 * reaches its card by id through showOnCard, instantiated here for GestioneClienti.
 */
#include "contacts/Elencoclienti.h"

#include "contacts/GestioneClienti.h"

namespace contacts {

// The key field has to remain the first entry of the columns, and the field names must exist in
// clienti, since the queries select the table's own columns. Just byLetter takes a bound value.
Elencoclienti::Elencoclienti(QWidget* parent)
    : ContactList(
          {
              .caption = QStringLiteral("Elenco Clienti"),
              .noun = QStringLiteral("Cliente"),
              .allCaption = QStringLiteral("Tutti i Clienti"),
              .ascending = QStringLiteral("Select * from clienti order by [nominativo]"),
              .descending = QStringLiteral("Select * from clienti order by [nominativo]desc"),
              .byLetter = QStringLiteral("Select * from CLienti where [Nominativo] like ?"),
              .keyField = QStringLiteral("id cliente"),
              .reportFile = QStringLiteral("k4clienti1.rpt"),
              .columns = {column("id cliente", "ID Cliente", 70), nameColumn("nominativo", "Nominativo", 240),
                          column("seconda_riga", "Seconda Riga", 160), column("tel", "Telefono", 110),
                          column("fax", "telefax", 110), column("codfis", "Cod.Fiscale", 140),
                          column("piva", "PIVA", 110), column("email", "EMail", 180),
                          column("contatto", "Contatto", 130), column("telcont", "Telefono", 110)},
              .showOnCard = &showOnCard<GestioneClienti>,
          },
          parent) {
    setObjectName(QStringLiteral("Elencoclienti"));
}

} // namespace contacts
