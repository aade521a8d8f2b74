-- Quotes: the header carries a copy of the customer data, the two header discounts and the VAT
-- summary stored before printing. Lines are joined by [id fattura] and shown in insertion order
-- ([id voce]).
CREATE TABLE [preventivi] (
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
  [listino] TEXT(1),
  [sconto] INTEGER,
  [sconto2] INTEGER,
  [note] TEXT(250),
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
  [TPreventivo] REAL DEFAULT 0
);
CREATE INDEX [preventivi_anno_numero] ON [preventivi] ([anno_fattura], [fattura_n]);
CREATE INDEX [preventivi_cliente] ON [preventivi] ([id_paziente]);
CREATE INDEX [preventivi_data] ON [preventivi] ([data_fattura]);

CREATE TABLE [preventi_voci] (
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
CREATE INDEX [preventi_voci_preventivo] ON [preventi_voci] ([id fattura]);

-- The VAT summary of a quote: one row per rate of its lines, in ascending rate; a line without a
-- rate makes no row, and lines without an amount add nothing.
-- Component lines written before they were stored without a rate hold rate 0 with no code, price
-- or amount, and an article reference: they make no row either.
CREATE VIEW [riepilogoiva] AS
  SELECT [id fattura], [iva], COALESCE(SUM([importo]), 0) AS [sommadiimporto]
  FROM [preventi_voci] WHERE [iva] IS NOT NULL
    AND NOT ([iva] = 0 AND COALESCE([codice], '') = '' AND COALESCE([prezzo], 0) = 0
             AND COALESCE([importo], 0) = 0 AND [rifarticolo] IS NOT NULL)
  GROUP BY [id fattura], [iva] ORDER BY [id fattura], [iva];
