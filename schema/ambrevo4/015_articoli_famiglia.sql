-- Components of composite articles, one row per component. A component's id is never reused, so a
-- new composite article never inherits a deleted one's components. In an existing database only the
-- version upgrade creates or rebuilds this table, taking this definition.
CREATE TABLE [articoli_famiglia] (
  [ID Suo] INTEGER PRIMARY KEY AUTOINCREMENT,
  [ID Articolo] INTEGER,
  [Codice] TEXT(18),
  [Descrizione] TEXT(250),
  [Unità] TEXT(3),
  [Qtà] REAL,
  [Rifarticolo] REAL
);
