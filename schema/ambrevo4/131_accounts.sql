-- Supplier payments, bank-account movements, utility bills, and the saved queries that total the
-- payment registers, the accounts and the bills. Numbers and Yes/No fields default to 0; every sum
-- counts a missing amount as 0 and a missing tick as clear.

-- The supplier payments register: one row per document received from a supplier, typed by the user.
CREATE TABLE [PagamentiFornitori] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [id fornitore] INTEGER DEFAULT 0,
  [Fornitore] TEXT(50),
  [tipo_doc] TEXT(2),
  [doc_num] TEXT(10),
  [data] DATETIME,
  [totale] REAL DEFAULT 0,
  [da pagare] REAL DEFAULT 0,
  [pagatocon] TEXT(30),
  [note] TEXT(250),
  [inlire] BOOLEAN DEFAULT 0,
  [data1] DATETIME, [data2] DATETIME, [data3] DATETIME, [data4] DATETIME,
  [scade1] REAL DEFAULT 0, [scade2] REAL DEFAULT 0, [scade3] REAL DEFAULT 0, [scade4] REAL DEFAULT 0,
  [pag1] BOOLEAN DEFAULT 0, [pag2] BOOLEAN DEFAULT 0, [pag3] BOOLEAN DEFAULT 0, [pag4] BOOLEAN DEFAULT 0
);
CREATE INDEX [PagamentiFornitori_data] ON [PagamentiFornitori] ([data]);
CREATE INDEX [PagamentiFornitori_fornitore] ON [PagamentiFornitori] ([Fornitore], [data] DESC);
CREATE INDEX [PagamentiFornitori_da_pagare] ON [PagamentiFornitori] ([Fornitore], [data] DESC) WHERE [da pagare]>0;
CREATE INDEX [PagamentiFornitori_id] ON [PagamentiFornitori] ([id fornitore]);

-- Money paid into and taken out of the firm's bank accounts, in whole Lire.
CREATE TABLE [movimenti] (
  [id movimento] INTEGER PRIMARY KEY AUTOINCREMENT,
  [data] DATETIME,
  [causale] TEXT(50),
  [dare] REAL DEFAULT 0,
  [avere] REAL DEFAULT 0,
  [tipo] TEXT(25),
  [note] TEXT(200),
  [anno] TEXT(4),
  [id conto] INTEGER DEFAULT 0
);
CREATE INDEX [movimenti_conto_anno] ON [movimenti] ([id conto], [anno], [data]);

-- Utility bills: the amount in Lire with its Euro equivalent at the rate of the day it was saved.
CREATE TABLE [bollette] (
  [data] DATETIME,
  [riferimento] TEXT(30),
  [lire] REAL DEFAULT 0,
  [euro] REAL DEFAULT 0,
  [anno] TEXT(4),
  [tipo_bolletta] TEXT(8)
);
CREATE INDEX [bollette_anno_tipo] ON [bollette] ([anno], [tipo_bolletta], [data]);
CREATE INDEX [bollette_anno_data] ON [bollette] ([anno], [data]);

-- The lists of the customer register and of the cash book, in the order they show.
CREATE INDEX [PagamentiClienti_nominativo] ON [PagamentiClienti] ([nominativo], [data_documento] DESC);
CREATE INDEX [PagamentiClienti_da_riscuotere] ON [PagamentiClienti] ([nominativo], [data_documento] DESC)
  WHERE [da riscuotere]>0;
CREATE INDEX [PagamentiClienti_tipo] ON [PagamentiClienti] ([tipo_documento], [inlire], [da riscuotere]);
CREATE INDEX [Primanota_anno_mese_data] ON [Primanota] ([anno], [mese], [data_reg]);
CREATE INDEX [Primanota_anno_data] ON [Primanota] ([anno], [data_reg]);

-- Customer register totals per currency: invoices and receipts, and credit notes apart. Most
-- entries of [PagamentiClienti_tipo] are settled (0) and add nothing: each kind of document and
-- currency is read as the two ranges of that index still owed, below 0 and above 0, each summed per
-- currency in the index's order without sorting; the few sums are then added per currency. A
-- missing currency counts as Euro: its entries, none as a rule, are one more range of each kind.
CREATE VIEW [pagaclitot] AS
  SELECT ifnull([inlire], 0) AS [inlire], total([somma]) AS [Sommadida riscuotere]
  FROM (SELECT [inlire], total([da riscuotere]) AS [somma] FROM [PagamentiClienti]
        WHERE [tipo_documento] = 'FT' AND [inlire] IN (0, 1) AND [da riscuotere] < 0 GROUP BY [inlire]
        UNION ALL
        SELECT [inlire], total([da riscuotere]) FROM [PagamentiClienti]
        WHERE [tipo_documento] = 'FT' AND [inlire] IN (0, 1) AND [da riscuotere] > 0 GROUP BY [inlire]
        UNION ALL
        SELECT [inlire], total([da riscuotere]) FROM [PagamentiClienti]
        WHERE [tipo_documento] = 'RF' AND [inlire] IN (0, 1) AND [da riscuotere] < 0 GROUP BY [inlire]
        UNION ALL
        SELECT [inlire], total([da riscuotere]) FROM [PagamentiClienti]
        WHERE [tipo_documento] = 'RF' AND [inlire] IN (0, 1) AND [da riscuotere] > 0 GROUP BY [inlire]
        UNION ALL
        SELECT [inlire], total([da riscuotere]) FROM [PagamentiClienti]
        WHERE [tipo_documento] IN ('FT', 'RF') AND [inlire] IS NULL AND [da riscuotere] <> 0
        GROUP BY [inlire])
  GROUP BY ifnull([inlire], 0);
CREATE VIEW [CliNC] AS
  SELECT ifnull([inlire], 0) AS [inlire], total([somma]) AS [Sommadida riscuotere]
  FROM (SELECT [inlire], total([da riscuotere]) AS [somma] FROM [PagamentiClienti]
        WHERE [tipo_documento] = 'NC' AND [inlire] IN (0, 1) AND [da riscuotere] < 0 GROUP BY [inlire]
        UNION ALL
        SELECT [inlire], total([da riscuotere]) FROM [PagamentiClienti]
        WHERE [tipo_documento] = 'NC' AND [inlire] IN (0, 1) AND [da riscuotere] > 0 GROUP BY [inlire]
        UNION ALL
        SELECT [inlire], total([da riscuotere]) FROM [PagamentiClienti]
        WHERE [tipo_documento] = 'NC' AND [inlire] IS NULL AND [da riscuotere] <> 0 GROUP BY [inlire])
  GROUP BY ifnull([inlire], 0);
-- What one customer still has to pay per currency: invoices and receipts less credit notes.
CREATE VIEW [Singlepaga] AS
  SELECT [id_paziente], ifnull([inlire], 0) AS [inlire],
         total(CASE WHEN [tipo_documento] = 'NC' THEN -ifnull([da riscuotere], 0)
                    WHEN [tipo_documento] IN ('FT', 'RF') THEN ifnull([da riscuotere], 0) ELSE 0 END)
           AS [Sommadida riscuotere]
  FROM [PagamentiClienti] GROUP BY [id_paziente], ifnull([inlire], 0);

-- Supplier register totals per currency: every document but credit notes, and credit notes apart.
CREATE VIEW [PagaForTot] AS
  SELECT ifnull([inlire], 0) AS [inlire], total([da pagare]) AS [Sommadida pagare]
  FROM [PagamentiFornitori] WHERE ifnull([tipo_doc], '') <> 'NC' GROUP BY ifnull([inlire], 0);
CREATE VIEW [ForNC] AS
  SELECT ifnull([inlire], 0) AS [inlire], total([da pagare]) AS [Sommadida pagare]
  FROM [PagamentiFornitori] WHERE [tipo_doc] = 'NC' GROUP BY ifnull([inlire], 0);
CREATE VIEW [SaldaSingle] AS
  SELECT [id fornitore], ifnull([inlire], 0) AS [inlire],
         total(CASE WHEN [tipo_doc] = 'NC' THEN -ifnull([da pagare], 0) ELSE ifnull([da pagare], 0) END)
           AS [Sommadida pagare]
  FROM [PagamentiFornitori] GROUP BY [id fornitore], ifnull([inlire], 0);

-- Payments still open with at least one dated due date not yet collected (paid), earliest such
-- due date first; payments of one party due on the same day newest document first, then in the
-- order they were entered. The earliest due date is written exactly as the index on it in
-- 148_register_speed.sql writes it (and with no comparison the dialect would give a collation),
-- so the list is read in that index's order.
CREATE VIEW [LeScadenze] AS
  SELECT [id_paziente], [nominativo], [tipo_documento], [n_documento], [data_documento], [Importo],
         [da riscuotere], [inlire], [scade1], [scade2], [scade3], [scade4], [cifra1], [cifra2], [cifra3],
         [cifra4], [incas1], [incas2], [incas3], [incas4]
  FROM [PagamentiClienti]
  WHERE [da riscuotere]>0
    AND nullif(min(ifnull(CASE ifnull([incas1], 0) WHEN 0 THEN [scade1] END, '9999'),
                 ifnull(CASE ifnull([incas2], 0) WHEN 0 THEN [scade2] END, '9999'),
                 ifnull(CASE ifnull([incas3], 0) WHEN 0 THEN [scade3] END, '9999'),
                 ifnull(CASE ifnull([incas4], 0) WHEN 0 THEN [scade4] END, '9999')), '9999') IS NOT NULL
  ORDER BY nullif(min(ifnull(CASE ifnull([incas1], 0) WHEN 0 THEN [scade1] END, '9999'),
                 ifnull(CASE ifnull([incas2], 0) WHEN 0 THEN [scade2] END, '9999'),
                 ifnull(CASE ifnull([incas3], 0) WHEN 0 THEN [scade3] END, '9999'),
                 ifnull(CASE ifnull([incas4], 0) WHEN 0 THEN [scade4] END, '9999')), '9999'),
           [nominativo], [data_documento] DESC, [id];
CREATE VIEW [LescadenzeFor] AS
  SELECT [id fornitore], [Fornitore], [tipo_doc], [doc_num], [data], [totale], [da pagare], [inlire],
         [data1], [data2], [data3], [data4], [scade1], [scade2], [scade3], [scade4], [pag1], [pag2],
         [pag3], [pag4]
  FROM [PagamentiFornitori]
  WHERE [da pagare]>0
    AND nullif(min(ifnull(CASE ifnull([pag1], 0) WHEN 0 THEN [data1] END, '9999'),
                 ifnull(CASE ifnull([pag2], 0) WHEN 0 THEN [data2] END, '9999'),
                 ifnull(CASE ifnull([pag3], 0) WHEN 0 THEN [data3] END, '9999'),
                 ifnull(CASE ifnull([pag4], 0) WHEN 0 THEN [data4] END, '9999')), '9999') IS NOT NULL
  ORDER BY nullif(min(ifnull(CASE ifnull([pag1], 0) WHEN 0 THEN [data1] END, '9999'),
                 ifnull(CASE ifnull([pag2], 0) WHEN 0 THEN [data2] END, '9999'),
                 ifnull(CASE ifnull([pag3], 0) WHEN 0 THEN [data3] END, '9999'),
                 ifnull(CASE ifnull([pag4], 0) WHEN 0 THEN [data4] END, '9999')), '9999'),
           [Fornitore], [data] DESC, [id];

-- Bank-account sums: per year and account, and per account over all years.
CREATE VIEW [totcc] AS
  SELECT [anno], [id conto], total([dare]) AS [sommadidare], total([avere]) AS [sommadiavere]
  FROM [movimenti] GROUP BY [anno], [id conto];
CREATE VIEW [totccgenerale] AS
  SELECT [id conto], total([dare]) AS [sommadidare], total([avere]) AS [sommadiavere]
  FROM [movimenti] GROUP BY [id conto];

-- Bill sums in Lire: per year and type, and per year.
CREATE VIEW [totalebollette] AS
  SELECT [anno], [tipo_bolletta], total([lire]) AS [sommadilire] FROM [bollette] GROUP BY [anno], [tipo_bolletta];
CREATE VIEW [totaletuttebollette] AS
  SELECT [anno], total([lire]) AS [sommadilire] FROM [bollette] GROUP BY [anno];
