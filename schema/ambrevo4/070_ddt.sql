-- Delivery notes: the header keeps its own copy of the customer, the place of delivery and the
-- transport data; lines are joined by [id fattura] and shown in insertion order ([id voce]).
-- Deleting a note removes its header only.
CREATE TABLE [ddt] (
  [id fattura] INTEGER PRIMARY KEY AUTOINCREMENT,
  [fattura_n] INTEGER,
  [anno_fattura] INTEGER,
  [data_fattura] DATETIME,
  [id_paziente] INTEGER,
  [nominativo] TEXT(50),
  [seconda_riga] TEXT(50),
  [indirizzo] TEXT(40),
  [citta] TEXT(30),
  [cap] TEXT(6),
  [pr] TEXT(5),
  [nazione] TEXT(25),
  [codfis] TEXT(16),
  [piva] TEXT(15),
  [destina2] TEXT(50),
  [seconda2] TEXT(50),
  [indirizzo2] TEXT(40),
  [citta2] TEXT(30),
  [cap2] TEXT(6),
  [pr2] TEXT(5),
  [nazione2] TEXT(25),
  [listino] TEXT(1),
  [EsenteIVA] BOOLEAN DEFAULT 0,
  [inlire] BOOLEAN DEFAULT 0,
  [stampata] BOOLEAN DEFAULT 0,
  [trame] TEXT(30),
  [cautra] TEXT(30),
  [aspetto] TEXT(30),
  [porto] TEXT(30),
  [vettore] TEXT(30),
  [vetindi] TEXT(30),
  [vetcit] TEXT(20),
  [colli] REAL,
  [peso] REAL,
  [data] TEXT(10),
  [ora] TEXT(5)
);
CREATE INDEX [ddt_anno_numero] ON [ddt] ([anno_fattura], [fattura_n]);
CREATE INDEX [ddt_cliente] ON [ddt] ([id_paziente]);
CREATE INDEX [ddt_data] ON [ddt] ([data_fattura]);

CREATE TABLE [ddt_voci] (
  [id voce] INTEGER PRIMARY KEY AUTOINCREMENT,
  [id fattura] INTEGER,
  [codice] TEXT(18),
  [articolo] TEXT(250),
  [unità] TEXT(3),
  [qtà] REAL DEFAULT 0,
  [iva] REAL DEFAULT 0,
  [prezzo] REAL DEFAULT 0,
  [sconto] INTEGER DEFAULT 0,
  [importo] REAL DEFAULT 0,
  [rifarticolo] INTEGER
);
CREATE INDEX [ddt_voci_fattura] ON [ddt_voci] ([id fattura]);
