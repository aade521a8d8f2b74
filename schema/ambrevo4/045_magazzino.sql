-- Articles whose stock on hand has fallen below their minimum stock, by code.
CREATE VIEW [sottoscorta] AS
  SELECT [id articolo], [codice], [descrizione], [costo], [costoeuro], [esistenza], [subscorta], [fornitore],
         [categoria], [unita]
  FROM [articoli] WHERE ifnull([esistenza], 0) < ifnull([subscorta], 0) ORDER BY [codice];
-- The under-stock articles alone, by code and by supplier and code: the list and its count read
-- these few entries instead of every article, and a supplier's list is a seek. A query uses them
-- when its condition holds the view's condition as it is written here.
CREATE INDEX [articoli_sottoscorta] ON [articoli] ([codice])
  WHERE ifnull([esistenza], 0) < ifnull([subscorta], 0);
CREATE INDEX [articoli_sottoscorta_fornitore] ON [articoli] ([fornitore], [codice])
  WHERE ifnull([esistenza], 0) < ifnull([subscorta], 0);
-- The printed under-stock list, by supplier and code, read from this index alone: it holds every
-- column the list prints, so its first pages come from a few pages of the file instead of one
-- article's row after another across the table (each a wait on a file read from the disk). Its
-- condition is the list's as the program hands it to SQLite (a comparison whose left side is an
-- expression compares under the text collation; of two figures the collation changes nothing), since
-- SQLite reads a partial index only for a query whose condition holds the index's as written.
CREATE INDEX [articoli_sottoscorta_stampa] ON [articoli]
  ([fornitore], [codice], [descrizione], [costo], [esistenza], [subscorta])
  WHERE ifnull([esistenza], 0) < ifnull([subscorta], 0) COLLATE ITALIAN;
-- The value in Euro of the stock on hand: average cost times stock, over the articles in stock.
-- Computed from the costs, since the stored stock values are not updated when documents unload.
CREATE VIEW [Valoreinventario] AS
  SELECT total(ifnull([costoeuro], 0) * [esistenza]) AS [prezzoeuro]
  FROM [articoli] WHERE [esistenza] > 0;
-- The articles in stock with their cost: the value of the stock reads this index alone.
CREATE INDEX [articoli_in_magazzino] ON [articoli] ([esistenza], [costoeuro]) WHERE [esistenza] > 0;
-- Labels waiting to be printed, in order of insertion; kept until the user empties the list.
CREATE TABLE [dastampareart] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [codice] TEXT(18),
  [descrizione] TEXT(250),
  [iva] REAL,
  [prezzolire] REAL,
  [prezzoeuro] REAL
);
