-- The address book's other names (people and firms that are neither customers nor suppliers) and the
-- queue of address labels. Both have a key of their own that no window shows: the address book
-- changes and deletes its current row by it, and the label queue removes one of two identical labels.

CREATE TABLE [altrinomi] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [nominativo] TEXT(50),
  [indirizzo] TEXT(40),
  [citta] TEXT(30),
  [cap] TEXT(6),
  [pr] TEXT(5),
  [nazione] TEXT(25),
  [tel] TEXT(20),
  [fax] TEXT(20),
  [contatto] TEXT(20),
  [telcont] TEXT(20),
  [email] TEXT(50)
);
CREATE INDEX [altrinomi_nominativo] ON [altrinomi] ([nominativo]);

-- One row per label; the same name may stand in it any number of times.
CREATE TABLE [dastampare] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [nominativo] TEXT(50),
  [seconda] TEXT(50),
  [indirizzo] TEXT(40),
  [cap] TEXT(6),
  [pr] TEXT(5),
  [citta] TEXT(30),
  [nazione] TEXT(25)
);
