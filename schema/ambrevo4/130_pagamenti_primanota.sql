-- The customer payments register: one open item per closed invoice, credit note or receipt, with up
-- to four due dates. Rows come from closing a document and go with it.
CREATE TABLE [PagamentiClienti] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [id fattura] INTEGER DEFAULT 0,
  [id ricevuta] INTEGER DEFAULT 0,
  [id_paziente] INTEGER DEFAULT 0,
  [nominativo] TEXT(50),
  [tipo_documento] TEXT(2),
  [n_documento] TEXT(15),
  [data_documento] DATETIME,
  [anno] INTEGER DEFAULT 0,
  [inlire] BOOLEAN DEFAULT 0,
  [Importo] REAL DEFAULT 0,
  [da riscuotere] REAL DEFAULT 0,
  [scade1] DATETIME, [scade2] DATETIME, [scade3] DATETIME, [scade4] DATETIME,
  [cifra1] REAL DEFAULT 0, [cifra2] REAL DEFAULT 0, [cifra3] REAL DEFAULT 0, [cifra4] REAL DEFAULT 0,
  [incas1] BOOLEAN DEFAULT 0, [incas2] BOOLEAN DEFAULT 0, [incas3] BOOLEAN DEFAULT 0, [incas4] BOOLEAN DEFAULT 0
);
CREATE INDEX [PagamentiClienti_fattura] ON [PagamentiClienti] ([id fattura]);
CREATE INDEX [PagamentiClienti_ricevuta] ON [PagamentiClienti] ([id ricevuta]);
CREATE INDEX [PagamentiClienti_data] ON [PagamentiClienti] ([data_documento]);
CREATE INDEX [PagamentiClienti_cliente] ON [PagamentiClienti] ([id_paziente]);

-- The cash book: one row per money movement; closing an invoice or a receipt appends one.
CREATE TABLE [Primanota] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [id fattura] INTEGER DEFAULT 0,
  [id ricevuta] INTEGER DEFAULT 0,
  [data_reg] DATETIME,
  [data doc] DATETIME,
  [tipo] TEXT(2),
  [N_movimento] TEXT(15),
  [riferimento] TEXT(40),
  [credito] REAL DEFAULT 0,
  [debito] REAL DEFAULT 0,
  [inlire] BOOLEAN DEFAULT 0,
  [cliente] BOOLEAN DEFAULT 0,
  [anno] INTEGER DEFAULT 0,
  [mese] INTEGER DEFAULT 0,
  [aliquota1] REAL DEFAULT 0, [aliquota2] REAL DEFAULT 0, [aliquota3] REAL DEFAULT 0, [aliquota4] REAL DEFAULT 0,
  [aliquota5] REAL DEFAULT 0,
  [impo1] REAL DEFAULT 0, [impo2] REAL DEFAULT 0, [impo3] REAL DEFAULT 0, [impo4] REAL DEFAULT 0, [impo5] REAL DEFAULT 0,
  [iva1] REAL DEFAULT 0, [iva2] REAL DEFAULT 0, [iva3] REAL DEFAULT 0, [iva4] REAL DEFAULT 0, [iva5] REAL DEFAULT 0
);
CREATE INDEX [Primanota_fattura] ON [Primanota] ([id fattura]);
CREATE INDEX [Primanota_ricevuta] ON [Primanota] ([id ricevuta]);
CREATE INDEX [Primanota_data_reg] ON [Primanota] ([data_reg]);
CREATE INDEX [Primanota_anno_mese] ON [Primanota] ([anno], [mese]);
