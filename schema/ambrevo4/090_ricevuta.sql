-- Fiscal receipts: the header carries a copy of the customer data, the discounts, the currency and
-- the VAT summary stored by closing. Lines are joined by [id fattura] and shown in insertion order
-- ([id voce]); their prices are kept both net and with VAT.
CREATE TABLE [ricevuta] (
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
  [banca] TEXT(50),
  [abi] TEXT(5),
  [cab] TEXT(5),
  [codfis] TEXT(16),
  [piva] TEXT(15),
  [note] TEXT(250),
  [listino] TEXT(1),
  [sconto] INTEGER,
  [sconto2] INTEGER,
  [Sconto_sino] BOOLEAN DEFAULT 0,
  [EsenteIVA] BOOLEAN DEFAULT 0,
  [inlire] BOOLEAN DEFAULT 0,
  [stampata] BOOLEAN DEFAULT 0,
  [a1] REAL DEFAULT 0, [a2] REAL DEFAULT 0, [a3] REAL DEFAULT 0, [a4] REAL DEFAULT 0, [a5] REAL DEFAULT 0,
  [scontato1] REAL DEFAULT 0, [scontato2] REAL DEFAULT 0, [scontato3] REAL DEFAULT 0, [scontato4] REAL DEFAULT 0,
  [scontato5] REAL DEFAULT 0,
  [iva1] REAL DEFAULT 0, [iva2] REAL DEFAULT 0, [iva3] REAL DEFAULT 0, [iva4] REAL DEFAULT 0, [iva5] REAL DEFAULT 0,
  [TLordo] REAL DEFAULT 0,
  [TImponibile] REAL DEFAULT 0,
  [TImposta] REAL DEFAULT 0,
  [TRicevuta] REAL DEFAULT 0
);
CREATE INDEX [ricevuta_anno_numero] ON [ricevuta] ([anno_fattura], [fattura_n]);
CREATE INDEX [ricevuta_cliente] ON [ricevuta] ([id_paziente]);
CREATE INDEX [ricevuta_data] ON [ricevuta] ([data_fattura]);

CREATE TABLE [ricevuta_voci] (
  [id voce] INTEGER PRIMARY KEY AUTOINCREMENT,
  [id fattura] INTEGER,
  [codice] TEXT(18),
  [articolo] TEXT(250),
  [unità] TEXT(3),
  [qtà] REAL DEFAULT 0,
  [iva] REAL DEFAULT 0,
  [prezzoconiva] REAL DEFAULT 0,
  [sconto] INTEGER DEFAULT 0,
  [prezzo] REAL DEFAULT 0,
  [importoconiva] REAL DEFAULT 0,
  [importo] REAL DEFAULT 0,
  [rifarticolo] INTEGER
);
CREATE INDEX [ricevuta_voci_fattura] ON [ricevuta_voci] ([id fattura]);

-- The VAT summary of a receipt: one row per rate of its net line amounts, in ascending rate; a line
-- without a rate makes no row, and lines without an amount add nothing.
-- Component lines written before they were stored without a rate hold rate 0 with no code, price
-- or amount, and an article reference: they make no row either.
CREATE VIEW [riepilogoivaRF] AS
  SELECT [id fattura], [iva], COALESCE(SUM(COALESCE([importo], 0)), 0) AS [sommadiimporto]
  FROM [ricevuta_voci] WHERE [iva] IS NOT NULL
    AND NOT ([iva] = 0 AND COALESCE([codice], '') = '' AND COALESCE([prezzo], 0) = 0
             AND COALESCE([importo], 0) = 0 AND [rifarticolo] IS NOT NULL)
  GROUP BY [id fattura], [iva] ORDER BY [id fattura], [iva];
