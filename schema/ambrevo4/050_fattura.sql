-- Invoices: the header carries a copy of the customer, transport and destination data, four due
-- dates, the extra charges and the VAT summary stored by printing and closing. Lines are joined by
-- [id fattura] and shown in insertion order ([id voce]).
CREATE TABLE [fattura] (
  [id fattura] INTEGER PRIMARY KEY AUTOINCREMENT,
  [fattura_n] INTEGER,
  [anno_fattura] INTEGER,
  [data_fattura] DATETIME,
  [tipofattura] TEXT(20),
  [id_paziente] INTEGER,
  [nominativo] TEXT(50),
  [seconda_riga] TEXT(50),
  [indirizzo] TEXT(40),
  [citta] TEXT(30),
  [cap] TEXT(6),
  [pr] TEXT(5),
  [nazione] TEXT(25),
  [pagamento] TEXT(30),
  [banca] TEXT(50),
  [abi] TEXT(5),
  [cab] TEXT(5),
  [codfis] TEXT(16),
  [piva] TEXT(15),
  [listino] TEXT(1),
  [sconto] INTEGER,
  [sconto2] INTEGER,
  [riferimento] TEXT(30),
  [Sconto_sino] BOOLEAN DEFAULT 0,
  [EsenteIVA] BOOLEAN DEFAULT 0,
  [inlire] BOOLEAN DEFAULT 0,
  [stampata] BOOLEAN DEFAULT 0,
  [trame] TEXT(30),
  [cautra] TEXT(30),
  [aspetto] TEXT(30),
  [porto] TEXT(30),
  [vettore] TEXT(30),
  [vetindi] TEXT(30),
  [vetcit] TEXT(30),
  [colli] REAL,
  [peso] REAL,
  [data] TEXT(10),
  [ora] TEXT(5),
  [nominativo2] TEXT(50),
  [seconda_riga2] TEXT(50),
  [indirizzo2] TEXT(40),
  [citta2] TEXT(30),
  [cap2] TEXT(6),
  [pr2] TEXT(5),
  [nazione2] TEXT(25),
  [ladata0] TEXT(10), [ladata1] TEXT(10), [ladata2] TEXT(10), [ladata3] TEXT(10),
  [lacifra0] REAL, [lacifra1] REAL, [lacifra2] REAL, [lacifra3] REAL,
  [bolli] REAL DEFAULT 0,
  [interessi] REAL DEFAULT 0,
  [cauzione] REAL DEFAULT 0,
  [reso] REAL DEFAULT 0,
  [a1] REAL DEFAULT 0, [a2] REAL DEFAULT 0, [a3] REAL DEFAULT 0, [a4] REAL DEFAULT 0, [a5] REAL DEFAULT 0,
  [scontato1] REAL DEFAULT 0, [scontato2] REAL DEFAULT 0, [scontato3] REAL DEFAULT 0, [scontato4] REAL DEFAULT 0,
  [scontato5] REAL DEFAULT 0,
  [iva1] REAL DEFAULT 0, [iva2] REAL DEFAULT 0, [iva3] REAL DEFAULT 0, [iva4] REAL DEFAULT 0, [iva5] REAL DEFAULT 0,
  [TLordo] REAL DEFAULT 0,
  [TImponibile] REAL DEFAULT 0,
  [TImposta] REAL DEFAULT 0,
  [TFattura] REAL DEFAULT 0
);
CREATE INDEX [fattura_anno_numero] ON [fattura] ([anno_fattura], [fattura_n]);
CREATE INDEX [fattura_cliente] ON [fattura] ([id_paziente]);
CREATE INDEX [fattura_data] ON [fattura] ([data_fattura]);

-- The numbers of a line that its writer leaves unset (component and text lines) are 0, as in every
-- lines table.
CREATE TABLE [fattura_voci] (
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
CREATE INDEX [fattura_voci_fattura] ON [fattura_voci] ([id fattura]);

-- The VAT summary of an invoice: one row per rate of its lines, in ascending rate; a line without a
-- rate makes no row, and lines without an amount add nothing.
-- Component lines written before they were stored without a rate hold rate 0 with no code, price
-- or amount, and an article reference: they make no row either.
CREATE VIEW [riepilogoivafa] AS
  SELECT [id fattura], [iva], COALESCE(SUM([importo]), 0) AS [sommadiimporto]
  FROM [fattura_voci] WHERE [iva] IS NOT NULL
    AND NOT ([iva] = 0 AND COALESCE([codice], '') = '' AND COALESCE([prezzo], 0) = 0
             AND COALESCE([importo], 0) = 0 AND [rifarticolo] IS NOT NULL)
  GROUP BY [id fattura], [iva] ORDER BY [id fattura], [iva];
