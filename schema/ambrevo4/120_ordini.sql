-- Customer orders and supplier orders: headers with a copy of the party's data and the VAT summary
-- stored by printing; lines joined by [id fattura] and shown in insertion order ([id voce]). An order
-- is never closed and touches neither stock nor payments.
CREATE TABLE [ordcli] (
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
  [pagamento] TEXT(30),
  [banca] TEXT(50),
  [abi] TEXT(5),
  [cab] TEXT(5),
  [codfis] TEXT(16),
  [piva] TEXT(15),
  [note] TEXT(250),
  [sconto] INTEGER,
  [sconto2] INTEGER,
  [listino] TEXT(1),
  [Sconto_sino] BOOLEAN DEFAULT 0,
  [EsenteIVA] BOOLEAN DEFAULT 0,
  [inlire] BOOLEAN DEFAULT 0,
  [a1] REAL DEFAULT 0, [a2] REAL DEFAULT 0, [a3] REAL DEFAULT 0, [a4] REAL DEFAULT 0, [a5] REAL DEFAULT 0,
  [scontato1] REAL DEFAULT 0, [scontato2] REAL DEFAULT 0, [scontato3] REAL DEFAULT 0, [scontato4] REAL DEFAULT 0,
  [scontato5] REAL DEFAULT 0,
  [iva1] REAL DEFAULT 0, [iva2] REAL DEFAULT 0, [iva3] REAL DEFAULT 0, [iva4] REAL DEFAULT 0, [iva5] REAL DEFAULT 0,
  [TLordo] REAL DEFAULT 0,
  [TImponibile] REAL DEFAULT 0,
  [TImposta] REAL DEFAULT 0,
  [TOrdine] REAL DEFAULT 0
);
CREATE INDEX [ordcli_anno_numero] ON [ordcli] ([anno_fattura], [fattura_n]);
CREATE INDEX [ordcli_cliente] ON [ordcli] ([id_paziente]);
CREATE INDEX [ordcli_data] ON [ordcli] ([data_fattura]);

CREATE TABLE [ordcli_voci] (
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
CREATE INDEX [ordcli_voci_fattura] ON [ordcli_voci] ([id fattura]);

CREATE TABLE [ordifor] (
  [id fattura] INTEGER PRIMARY KEY AUTOINCREMENT,
  [fattura_n] INTEGER,
  [anno_fattura] INTEGER,
  [data_fattura] DATETIME,
  [id fornitore] INTEGER,
  [nominativo] TEXT(50),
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
  [corriere] TEXT(50),
  [indi] TEXT(30),
  [cit] TEXT(20),
  [abb] TEXT(15),
  [note] TEXT(250),
  [inlire] BOOLEAN DEFAULT 0,
  [a1] REAL DEFAULT 0, [a2] REAL DEFAULT 0, [a3] REAL DEFAULT 0, [a4] REAL DEFAULT 0, [a5] REAL DEFAULT 0,
  [IMPO1] REAL DEFAULT 0, [IMPO2] REAL DEFAULT 0, [IMPO3] REAL DEFAULT 0, [IMPO4] REAL DEFAULT 0, [IMPO5] REAL DEFAULT 0,
  [iva1] REAL DEFAULT 0, [iva2] REAL DEFAULT 0, [iva3] REAL DEFAULT 0, [iva4] REAL DEFAULT 0, [iva5] REAL DEFAULT 0,
  [TImponibile] REAL DEFAULT 0,
  [TImposta] REAL DEFAULT 0,
  [TORDINE] REAL DEFAULT 0
);
CREATE INDEX [ordifor_anno_numero] ON [ordifor] ([anno_fattura], [fattura_n]);
CREATE INDEX [ordifor_fornitore] ON [ordifor] ([id fornitore]);
CREATE INDEX [ordifor_data] ON [ordifor] ([data_fattura]);

CREATE TABLE [ordifor_voci] (
  [id voce] INTEGER PRIMARY KEY AUTOINCREMENT,
  [id fattura] INTEGER,
  [codice] TEXT(18),
  [articolo] TEXT(250),
  [unità] TEXT(3),
  [qtà] REAL DEFAULT 0,
  [iva] REAL DEFAULT 0,
  [prezzo] REAL DEFAULT 0,
  [importo] REAL DEFAULT 0
);
CREATE INDEX [ordifor_voci_fattura] ON [ordifor_voci] ([id fattura]);

-- The VAT summaries of an order: one row per rate of its lines, in ascending rate; a line without a
-- rate makes no row, and lines without an amount add nothing.
-- Component lines written before they were stored without a rate hold rate 0 with no code, price
-- or amount, and (customer orders) an article reference: they make no row either.
CREATE VIEW [riepilogoivaOC] AS
  SELECT [id fattura], [iva], COALESCE(SUM([importo]), 0) AS [sommadiimporto]
  FROM [ordcli_voci] WHERE [iva] IS NOT NULL
    AND NOT ([iva] = 0 AND COALESCE([codice], '') = '' AND COALESCE([prezzo], 0) = 0
             AND COALESCE([importo], 0) = 0 AND [rifarticolo] IS NOT NULL)
  GROUP BY [id fattura], [iva] ORDER BY [id fattura], [iva];

CREATE VIEW [riepilogoivaOF] AS
  SELECT [id fattura], [iva], COALESCE(SUM([importo]), 0) AS [sommadiimporto]
  FROM [ordifor_voci] WHERE [iva] IS NOT NULL
    AND NOT ([iva] = 0 AND COALESCE([codice], '') = '' AND COALESCE([prezzo], 0) = 0
             AND COALESCE([importo], 0) = 0)
  GROUP BY [id fattura], [iva] ORDER BY [id fattura], [iva];
