/*
 * Sets up the shared list window for the Fornitori table by handing the base class its queries,
 * grid columns, report file and card. No behaviour is added: what differs from the customer list
 * is the content of the ListConfig. The card's header is needed because showOnCard is instantiated
 * with IFornitori and calls showById() on it.
 */
#include "contacts/ElencoFornitori.h"

#include "contacts/IFornitori.h"

namespace contacts {

// Of the three queries byLetter is the one with a placeholder, which takes the name pattern. The
// key field must stay the first column.
ElencoFornitori::ElencoFornitori(QWidget* parent)
    : ContactList(
          {
              .caption = QStringLiteral("Elenco Fornitori"),
              .noun = QStringLiteral("Fornitore"),
              .allCaption = QStringLiteral("Tutti i Fornitori"),
              .ascending = QStringLiteral("Select * from Fornitori order by [nominativo]"),
              .descending = QStringLiteral("Select * from Fornitori order by [nominativo]desc"),
              .byLetter = QStringLiteral("Select * from Fornitori where [Nominativo] like ?"),
              .keyField = QStringLiteral("id fornitore"),
              .reportFile = QStringLiteral("k4fornitori1.rpt"),
              .columns = {column("id fornitore", "ID Fornitore", 80),
                          nameColumn("nominativo", "Nominativo", 240), column("tel", "Telefono", 110),
                          column("fax", "Telefax", 110), column("codfis", "Cod.Fiscale", 140),
                          column("piva", "PIVA", 110), column("email", "EMail", 180),
                          column("contatto", "Contatto", 130), column("telcont", "Telefono", 110)},
              .showOnCard = &showOnCard<IFornitori>,
          },
          parent) {
    setObjectName(QStringLiteral("ElencoFornitori"));
}

} // namespace contacts
