-- The lookup tables: short descriptions that other windows offer in their lists and copy into
-- their own records. Only the bank accounts have a key of their own, which the account movements keep.

-- Payment terms.
CREATE TABLE [TabePagamenti] (
  [descrizione] TEXT(30),
  [commento] TEXT(25)
);

-- Port terms (conditions of transport).
CREATE TABLE [TAbePorto] (
  [descrizione] TEXT(30),
  [commento] TEXT(25)
);

-- Appearance of goods.
CREATE TABLE [TabeAspetto] (
  [descrizione] TEXT(30),
  [commento] TEXT(25)
);

-- The party responsible for transport.
CREATE TABLE [TabeAmezzo] (
  [descrizione] TEXT(30),
  [commento] TEXT(25)
);

-- Units of measure.
CREATE TABLE [Unita] (
  [descrizione] TEXT(3),
  [commento] TEXT(25)
);

-- Article categories.
CREATE TABLE [TabeCatego] (
  [descrizione] TEXT(30),
  [commento] TEXT(25)
);

-- Transport reasons.
CREATE TABLE [Trasporto] (
  [descrizione] TEXT(30),
  [commento] TEXT(25)
);

-- VAT rates: the percentage as typed ("22", "10,5"), never twice.
CREATE TABLE [TabeAliquote] (
  [descrizione] TEXT(4),
  [commento] TEXT(25)
);
CREATE UNIQUE INDEX [TabeAliquote_descrizione] ON [TabeAliquote] ([descrizione]);

-- Banks with their ABI and CAB codes.
CREATE TABLE [TabeBanche] (
  [descrizione] TEXT(50),
  [ABI] TEXT(5),
  [CAB] TEXT(5)
);

-- Carriers.
CREATE TABLE [TabeCorrieri] (
  [descrizione] TEXT(30),
  [indirizzo] TEXT(30),
  [Citta] TEXT(20),
  [telefono] TEXT(15),
  [contatto] TEXT(20)
);

-- The firm's bank accounts; a deleted account's id is never given to a new one, since the
-- movements recorded under it stay.
CREATE TABLE [TabeCC] (
  [id conto] INTEGER PRIMARY KEY AUTOINCREMENT,
  [descrizione_banca] TEXT(50),
  [conto_numero] TEXT(15)
);
