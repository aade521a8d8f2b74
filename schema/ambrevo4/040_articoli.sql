-- Articles: code, description, VAT rate, unit, costs in Lire and Euro, five price lists (each in
-- Lire and Euro, with markup and manual flag) and the stock counters. Numbers default to 0 and
-- flags to False: creating an article reads its stock counters as numbers.
CREATE TABLE [articoli] (
  [id articolo] INTEGER PRIMARY KEY AUTOINCREMENT,
  [codice] TEXT(18),
  [descrizione] TEXT(250),
  [iva] REAL DEFAULT 0,
  [unita] TEXT(3),
  [costo] REAL DEFAULT 0,
  [costoeuro] REAL DEFAULT 0,
  [subscorta] INTEGER DEFAULT 0,
  [fornitore] TEXT(30),
  [categoria] TEXT(30),
  [nomefile] TEXT, -- full path of the picture, stored whole however long
  [inLire] BOOLEAN DEFAULT 0,
  [articolocomposto] BOOLEAN DEFAULT 0,
  [pre1] REAL DEFAULT 0, [pre2] REAL DEFAULT 0, [pre3] REAL DEFAULT 0, [pre4] REAL DEFAULT 0, [pre5] REAL DEFAULT 0,
  [euro1] REAL DEFAULT 0, [euro2] REAL DEFAULT 0, [euro3] REAL DEFAULT 0, [euro4] REAL DEFAULT 0, [euro5] REAL DEFAULT 0,
  [ric1] INTEGER DEFAULT 0, [ric2] INTEGER DEFAULT 0, [ric3] INTEGER DEFAULT 0, [ric4] INTEGER DEFAULT 0,
  [ric5] INTEGER DEFAULT 0,
  [man1] BOOLEAN DEFAULT 0, [man2] BOOLEAN DEFAULT 0, [man3] BOOLEAN DEFAULT 0, [man4] BOOLEAN DEFAULT 0,
  [man5] BOOLEAN DEFAULT 0,
  [carico] REAL DEFAULT 0,
  [scarico] REAL DEFAULT 0,
  [esistenza] REAL DEFAULT 0,
  [valorecarico] REAL DEFAULT 0,
  [valorecaricoeu] REAL DEFAULT 0,
  [totale] REAL DEFAULT 0,
  [totaleeu] REAL DEFAULT 0
);
CREATE UNIQUE INDEX [articoli_codice] ON [articoli] ([codice]);
CREATE INDEX [articoli_descrizione] ON [articoli] ([descrizione]);
CREATE INDEX [articoli_famiglia_articolo] ON [articoli_famiglia] ([ID Articolo]);
-- The line pickers list either the single or the composite articles, by code or by description.
CREATE INDEX [articoli_composto_codice] ON [articoli] ([articolocomposto], [codice]);
CREATE INDEX [articoli_composto_descrizione] ON [articoli] ([articolocomposto], [descrizione]);
