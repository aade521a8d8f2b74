-- Customers and suppliers. Documents copy a party's name and address into their own header and keep
-- only its number; deleting a party leaves its documents as they are. Text fields accept the empty
-- text: the cards write their boxes unchanged.

CREATE TABLE [clienti] (
  [id cliente] INTEGER PRIMARY KEY AUTOINCREMENT,
  [nominativo] TEXT(50),
  [seconda_riga] TEXT(50),
  [indirizzo] TEXT(40),
  [citta] TEXT(30),
  [cap] TEXT(6),
  [pr] TEXT(5),
  [nazione] TEXT(25),
  [piva] TEXT(15),
  [codfis] TEXT(16),
  [tel] TEXT(20),
  [fax] TEXT(20),
  [contatto] TEXT(20),
  [telcont] TEXT(20),
  [email] TEXT(50),
  [listino] TEXT(1),
  [sconto] INTEGER,
  [2sconto] INTEGER,
  [banca] TEXT(50),
  [baabi] TEXT(5),
  [bacab] TEXT(5),
  [pagamento] TEXT(30),
  [corriere] TEXT(30),
  [cotel] TEXT(15),
  [coindi] TEXT(30),
  [cocitta] TEXT(20),
  [coabb] TEXT(15),
  [note] TEXT(250),
  [ragione2] TEXT(50),
  [seconda2] TEXT(50),
  [magazzino] TEXT(40),
  [citta2] TEXT(30),
  [cap2] TEXT(6),
  [pr2] TEXT(5),
  [nazione2] TEXT(25),
  [ivasino] BOOLEAN DEFAULT 0,
  [rigaiva1] TEXT(50),
  [rigaiva2] TEXT(50)
);
CREATE INDEX [clienti_nominativo] ON [clienti] ([nominativo]);
CREATE INDEX [clienti_piva] ON [clienti] ([piva]);

CREATE TABLE [fornitori] (
  [id fornitore] INTEGER PRIMARY KEY AUTOINCREMENT,
  [nominativo] TEXT(50),
  [indirizzo] TEXT(40),
  [citta] TEXT(30),
  [cap] TEXT(6),
  [pr] TEXT(5),
  [nazione] TEXT(25),
  [piva] TEXT(15),
  [codfis] TEXT(16),
  [tel] TEXT(20),
  [fax] TEXT(20),
  [contatto] TEXT(20),
  [telcont] TEXT(20),
  [email] TEXT(50),
  [natoa] TEXT(30),
  [natoil] TEXT(10),
  [banca] TEXT(50),
  [baabi] TEXT(5),
  [bacab] TEXT(5),
  [pagamento] TEXT(30),
  [corriere] TEXT(30),
  [cotel] TEXT(15),
  [coindi] TEXT(30),
  [cocitta] TEXT(20),
  [coabb] TEXT(15),
  [note] TEXT(250)
);
CREATE INDEX [fornitori_nominativo] ON [fornitori] ([nominativo]);
CREATE INDEX [fornitori_piva] ON [fornitori] ([piva]);
