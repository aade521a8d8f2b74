-- Settings, counters, company and version: one row each.
CREATE TABLE [configura] (
  [editor] INTEGER,
  [altroeditor] TEXT(25),
  [percorso] TEXT(50),
  [suggerimentisino] INTEGER,
  [citta] TEXT(30),
  [cap] TEXT(6),
  [pr] TEXT(5),
  [nazione] TEXT(25),
  [euro] TEXT(7)
);
INSERT INTO [configura] ([editor], [altroeditor], [percorso], [suggerimentisino], [citta], [cap], [pr], [nazione], [euro])
VALUES (2, '', '', 9, '', '', '', 'ITALIA', '1936,27');

CREATE TABLE [Numerazioni] (
  [FT] INTEGER NOT NULL DEFAULT 0,
  [BO] INTEGER NOT NULL DEFAULT 0,
  [RF] INTEGER NOT NULL DEFAULT 0,
  [NC] INTEGER NOT NULL DEFAULT 0,
  [PR] INTEGER NOT NULL DEFAULT 0,
  [OR] INTEGER NOT NULL DEFAULT 0,
  [OC] INTEGER NOT NULL DEFAULT 0,
  [moduli] BOOLEAN DEFAULT 0,
  [ci] BOOLEAN DEFAULT 0,
  [scarico] BOOLEAN DEFAULT 0,
  [colore] INTEGER,
  [ricarico0] INTEGER NOT NULL DEFAULT 0,
  [ricarico1] INTEGER NOT NULL DEFAULT 0,
  [ricarico2] INTEGER NOT NULL DEFAULT 0,
  [ricarico3] INTEGER NOT NULL DEFAULT 0,
  [ricarico4] INTEGER NOT NULL DEFAULT 0
);
INSERT INTO [Numerazioni] ([FT], [BO], [RF], [NC], [PR], [OR], [OC], [moduli], [ci], [scarico],
  [ricarico0], [ricarico1], [ricarico2], [ricarico3], [ricarico4])
VALUES (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

CREATE TABLE [Anagrafica Azienda] (
  [ragione] TEXT(30),
  [sociale] TEXT(30),
  [indirizzo] TEXT(30),
  [citta] TEXT(30),
  [cap] TEXT(5),
  [pr] TEXT(2),
  [natura] TEXT(50),
  [piva] TEXT(11),
  [codfis] TEXT(16),
  [telefo1] TEXT(30),
  [telefo2] TEXT(30),
  [telefax] TEXT(30),
  [contatto] TEXT(30),
  [cellulare] TEXT(30),
  [email] TEXT(50),
  [codiva] TEXT(5),
  [attività] TEXT(50),
  [tribunale] TEXT(16),
  [cciaa] TEXT(16),
  [natoa] TEXT(30),
  [natoil] TEXT(10),
  [banca1] TEXT(50),
  [banca2] TEXT(50),
  [abi1] TEXT(5),
  [abi2] TEXT(5),
  [cab1] TEXT(5),
  [cab2] TEXT(5),
  [NCC1] TEXT(15),
  [NCC2] TEXT(15),
  [nazione] TEXT(25)
);
INSERT INTO [Anagrafica Azienda] ([ragione], [nazione]) VALUES ('', 'ITALIA');

CREATE TABLE [Versione] (
  [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
  [numero] TEXT(10)
);
INSERT INTO [Versione] ([numero]) VALUES ('4.1.4');
