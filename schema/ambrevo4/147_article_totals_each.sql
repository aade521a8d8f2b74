-- Written once for the invoices and once for the receipts: each "@each" line gives the words that
-- stand for the {names} below, separated by "|".
-- @each documents=invoices|lines=fattura_voci|header=fattura|amount=importo|totals=totali_articolo_fattura|view=PerProdottoFat|watched=, [tipofattura]|kept= AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'|kind_changed= OR (IFNULL(OLD.[tipofattura], '') <> 'Nota di Credito') <> (IFNULL(NEW.[tipofattura], '') <> 'Nota di Credito')
-- @each documents=receipts|lines=ricevuta_voci|header=ricevuta|amount=importoconiva|totals=totali_articolo_ricevuta|view=PerProdottoric|watched=|kept=|kind_changed=

-- The per-article totals of the {documents} of every year and currency, as [{view}] shows
-- them. [righe] counts the lines of the group; [righe_qtà] and [righe_importo] the lines with a
-- quantity and an amount (a sum over none is Null); [righe_codice] and [righe_articolo] at most the
-- lines whose code and description are, byte for byte, the first ones kept (0 or less: worked out
-- again from the lines). The first code and description are chosen under the text collation, as
-- MIN chooses them, but compare byte for byte, so the list keeps the order the grouped values had.
CREATE TABLE [{totals}] (
  [Rifarticolo] INTEGER,
  [InLire] BOOLEAN,
  [Anno_fattura] INTEGER,
  [PrimoDicodice],
  [PrimoDiarticolo],
  [SommaDiqtà],
  [SommaDiimporto],
  [righe] INTEGER DEFAULT 0,
  [righe_qtà] INTEGER DEFAULT 0,
  [righe_importo] INTEGER DEFAULT 0,
  [righe_codice] INTEGER DEFAULT 0,
  [righe_articolo] INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX [{totals}_gruppo] ON [{totals}] ([Rifarticolo], [Anno_fattura], [InLire]);
-- A year in code order, as the statistics window lists it, and the search of a code in it.
CREATE INDEX [{totals}_anno_codice] ON [{totals}] ([Anno_fattura], [PrimoDicodice], [Rifarticolo], [InLire]);
CREATE INDEX [{totals}_anno_ricerca] ON [{totals}] ([Anno_fattura], [PrimoDicodice] COLLATE ITALIAN);
-- The groups left empty and those whose first code or description went with their last lines.
CREATE INDEX [{totals}_vuoti] ON [{totals}] ([righe]) WHERE [righe] <= 0;
CREATE INDEX [{totals}_codice_da_rifare] ON [{totals}] ([righe_codice])
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
CREATE INDEX [{totals}_articolo_da_rifare] ON [{totals}] ([righe_articolo])
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
CREATE INDEX [{lines}_articolo] ON [{lines}] ([rifarticolo]);

-- The totals as the lines give them, worked out afresh: they fill the table when it is created and
-- again, for the years concerned, after a purge.
CREATE VIEW [{totals}_dalle_righe] AS
  SELECT b.r AS [Rifarticolo], b.l AS [InLire], b.a AS [Anno_fattura], b.mc AS [PrimoDicodice],
         b.ma AS [PrimoDiarticolo], b.q AS [SommaDiqtà], b.i AS [SommaDiimporto], b.n AS [righe],
         b.nq AS [righe_qtà], b.ni AS [righe_importo],
         CASE WHEN b.bc = b.xc COLLATE BINARY THEN b.nc ELSE 1 END AS [righe_codice],
         CASE WHEN b.ba = b.xa COLLATE BINARY THEN b.na ELSE 1 END AS [righe_articolo]
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b;
INSERT INTO [{totals}] ([Rifarticolo], [InLire], [Anno_fattura], [PrimoDicodice], [PrimoDiarticolo], [SommaDiqtà],
    [SommaDiimporto], [righe], [righe_qtà], [righe_importo], [righe_codice], [righe_articolo])
  SELECT * FROM [{totals}_dalle_righe];

CREATE VIEW [{view}] AS
  SELECT [Rifarticolo], [PrimoDicodice], [PrimoDiarticolo], [SommaDiqtà], [SommaDiimporto], [InLire], [Anno_fattura]
  FROM [{totals}];

-- Every change of the {documents}' lines and of the header fields the totals group or filter by moves the
-- lines concerned out of their totals before and into them after. b is what moves, by group: the
-- lines, their sums, the first code and description under the text collation and the
-- smallest and largest byte for byte (the same: every line has that one).

CREATE TRIGGER [{lines}_totali_nuova] AFTER INSERT ON [{lines}]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (NEW.[rifarticolo] <> 0)
BEGIN
  -- A group whose currency and year are known is found by its unique index: one statement makes it
  -- or adds the line to it. A new code or description before the group's first becomes the first,
  -- kept by this line alone.
  INSERT INTO [{totals}] ([Rifarticolo], [InLire], [Anno_fattura], [PrimoDicodice], [PrimoDiarticolo],
      [SommaDiqtà], [SommaDiimporto], [righe], [righe_qtà], [righe_importo], [righe_codice], [righe_articolo])
    SELECT NEW.[rifarticolo], h.[inlire], h.[anno_fattura], NEW.[codice], NEW.[articolo], NEW.[qtà],
        NEW.[{amount}], 1, NEW.[qtà] IS NOT NULL, NEW.[{amount}] IS NOT NULL, NEW.[codice] IS NOT NULL,
        NEW.[articolo] IS NOT NULL
      FROM [{header}] h
      WHERE h.[id fattura] = NEW.[id fattura] AND h.[inlire] IS NOT NULL AND h.[anno_fattura] IS NOT NULL{kept}
  ON CONFLICT ([Rifarticolo], [Anno_fattura], [InLire]) DO UPDATE SET
    [righe] = [righe] + 1,
    [SommaDiqtà] = CASE WHEN NEW.[qtà] IS NULL THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN NEW.[qtà] ELSE [SommaDiqtà] + NEW.[qtà] END,
    [righe_qtà] = [righe_qtà] + (NEW.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN NEW.[{amount}] IS NULL THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN NEW.[{amount}] ELSE [SommaDiimporto] + NEW.[{amount}] END,
    [righe_importo] = [righe_importo] + (NEW.[{amount}] IS NOT NULL),
    [PrimoDicodice] = CASE WHEN NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN)
      THEN NEW.[codice] ELSE [PrimoDicodice] END,
    [righe_codice] = CASE WHEN NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN)
      THEN 1 WHEN NEW.[codice] = [PrimoDicodice] COLLATE BINARY THEN [righe_codice] + 1 ELSE [righe_codice] END,
    [PrimoDiarticolo] = CASE WHEN NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN)
      THEN NEW.[articolo] ELSE [PrimoDiarticolo] END,
    [righe_articolo] = CASE WHEN NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN)
      THEN 1 WHEN NEW.[articolo] = [PrimoDiarticolo] COLLATE BINARY THEN [righe_articolo] + 1 ELSE [righe_articolo] END;
  -- A Null currency or year never meets the unique index: the group is looked up by value, made
  -- empty when missing and the line added to it by the same rules.
  INSERT INTO [{totals}] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT NEW.[rifarticolo], h.[inlire], h.[anno_fattura] FROM [{header}] h
      WHERE h.[id fattura] = NEW.[id fattura] AND (h.[inlire] IS NULL OR h.[anno_fattura] IS NULL){kept}
        AND NOT EXISTS (SELECT 1 FROM [{totals}] t WHERE t.[Rifarticolo] = NEW.[rifarticolo]
                        AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]);
  UPDATE [{totals}] SET
    [righe] = [righe] + 1,
    [SommaDiqtà] = CASE WHEN NEW.[qtà] IS NULL THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN NEW.[qtà] ELSE [SommaDiqtà] + NEW.[qtà] END,
    [righe_qtà] = [righe_qtà] + (NEW.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN NEW.[{amount}] IS NULL THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN NEW.[{amount}] ELSE [SommaDiimporto] + NEW.[{amount}] END,
    [righe_importo] = [righe_importo] + (NEW.[{amount}] IS NOT NULL),
    [PrimoDicodice] = CASE WHEN NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN)
      THEN NEW.[codice] ELSE [PrimoDicodice] END,
    [righe_codice] = CASE WHEN NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN)
      THEN 1 WHEN NEW.[codice] = [PrimoDicodice] COLLATE BINARY THEN [righe_codice] + 1 ELSE [righe_codice] END,
    [PrimoDiarticolo] = CASE WHEN NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN)
      THEN NEW.[articolo] ELSE [PrimoDiarticolo] END,
    [righe_articolo] = CASE WHEN NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN)
      THEN 1 WHEN NEW.[articolo] = [PrimoDiarticolo] COLLATE BINARY THEN [righe_articolo] + 1 ELSE [righe_articolo] END
  WHERE rowid = (SELECT t.rowid FROM [{header}] h JOIN [{totals}] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura] AND (h.[inlire] IS NULL OR h.[anno_fattura] IS NULL){kept});
END;

CREATE TRIGGER [{lines}_totali_tolta] BEFORE DELETE ON [{lines}]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[rifarticolo] <> 0)
BEGIN
  UPDATE [{totals}] SET
    [righe] = [righe] - 1,
    [SommaDiqtà] = CASE WHEN (OLD.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = (OLD.[qtà] IS NOT NULL) THEN NULL ELSE [SommaDiqtà] - OLD.[qtà] END,
    [righe_qtà] = [righe_qtà] - (OLD.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (OLD.[{amount}] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = (OLD.[{amount}] IS NOT NULL) THEN NULL ELSE [SommaDiimporto] - OLD.[{amount}] END,
    [righe_importo] = [righe_importo] - (OLD.[{amount}] IS NOT NULL),
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] = OLD.[codice] COLLATE BINARY THEN (OLD.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] = OLD.[articolo] COLLATE BINARY THEN (OLD.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [{header}] h JOIN [{totals}] t
      ON t.[Rifarticolo] = OLD.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = OLD.[id fattura]{kept});
  DELETE FROM [{totals}] WHERE [righe] <= 0;
  UPDATE [{totals}] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [{totals}] SET [righe_codice] = (SELECT COUNT(*) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[codice] = [{totals}].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [{totals}] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [{totals}] SET [righe_articolo] = (SELECT COUNT(*) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[articolo] = [{totals}].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [{lines}_totali_prima] BEFORE UPDATE OF [id voce], [id fattura], [rifarticolo], [codice], [articolo], [qtà], [{amount}] ON [{lines}]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND ((OLD.[id voce] IS NOT NEW.[id voce] OR OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[rifarticolo] IS NOT NEW.[rifarticolo] OR OLD.[codice] IS NOT NEW.[codice] COLLATE BINARY OR OLD.[articolo] IS NOT NEW.[articolo] COLLATE BINARY OR OLD.[qtà] IS NOT NEW.[qtà] OR OLD.[{amount}] IS NOT NEW.[{amount}]) AND OLD.[rifarticolo] <> 0)
BEGIN
  UPDATE [{totals}] SET
    [righe] = [righe] - 1,
    [SommaDiqtà] = CASE WHEN (OLD.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = (OLD.[qtà] IS NOT NULL) THEN NULL ELSE [SommaDiqtà] - OLD.[qtà] END,
    [righe_qtà] = [righe_qtà] - (OLD.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (OLD.[{amount}] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = (OLD.[{amount}] IS NOT NULL) THEN NULL ELSE [SommaDiimporto] - OLD.[{amount}] END,
    [righe_importo] = [righe_importo] - (OLD.[{amount}] IS NOT NULL),
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] = OLD.[codice] COLLATE BINARY THEN (OLD.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] = OLD.[articolo] COLLATE BINARY THEN (OLD.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [{header}] h JOIN [{totals}] t
      ON t.[Rifarticolo] = OLD.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = OLD.[id fattura]{kept});
  DELETE FROM [{totals}] WHERE [righe] <= 0;
  UPDATE [{totals}] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [{totals}] SET [righe_codice] = (SELECT COUNT(*) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[codice] = [{totals}].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [{totals}] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [{totals}] SET [righe_articolo] = (SELECT COUNT(*) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[articolo] = [{totals}].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [{lines}_totali_dopo] AFTER UPDATE OF [id voce], [id fattura], [rifarticolo], [codice], [articolo], [qtà], [{amount}] ON [{lines}]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND ((OLD.[id voce] IS NOT NEW.[id voce] OR OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[rifarticolo] IS NOT NEW.[rifarticolo] OR OLD.[codice] IS NOT NEW.[codice] COLLATE BINARY OR OLD.[articolo] IS NOT NEW.[articolo] COLLATE BINARY OR OLD.[qtà] IS NOT NEW.[qtà] OR OLD.[{amount}] IS NOT NEW.[{amount}]) AND NEW.[rifarticolo] <> 0)
BEGIN
  INSERT INTO [{totals}] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT NEW.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, 1 AS n,
          NEW.[qtà] IS NOT NULL AS nq, NEW.[qtà] AS q, NEW.[{amount}] IS NOT NULL AS ni,
          NEW.[{amount}] AS i, NEW.[codice] IS NOT NULL AS nc, NEW.[codice] AS mc, NEW.[codice] AS bc,
          NEW.[codice] AS xc, NEW.[articolo] IS NOT NULL AS na, NEW.[articolo] AS ma,
          NEW.[articolo] AS ba, NEW.[articolo] AS xa
        FROM [{header}] h WHERE h.[id fattura] = NEW.[id fattura]{kept}) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [{totals}] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [{totals}] SET
    [PrimoDicodice] = NEW.[codice], [righe_codice] = CASE WHEN NEW.[codice] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [{header}] h JOIN [{totals}] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura]{kept})
    AND NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [{totals}] SET
    [PrimoDiarticolo] = NEW.[articolo], [righe_articolo] = CASE WHEN NEW.[articolo] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [{header}] h JOIN [{totals}] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura]{kept})
    AND NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [{totals}] SET
    [righe] = [righe] + 1,
    [SommaDiqtà] = CASE WHEN (NEW.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN NEW.[qtà] ELSE [SommaDiqtà] + NEW.[qtà] END,
    [righe_qtà] = [righe_qtà] + (NEW.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (NEW.[{amount}] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN NEW.[{amount}] ELSE [SommaDiimporto] + NEW.[{amount}] END,
    [righe_importo] = [righe_importo] + (NEW.[{amount}] IS NOT NULL),
    [righe_codice] = [righe_codice] + CASE WHEN NEW.[codice] IS NOT NULL AND NEW.[codice] = [PrimoDicodice] COLLATE BINARY
      THEN (NEW.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] + CASE WHEN NEW.[articolo] IS NOT NULL AND NEW.[articolo] = [PrimoDiarticolo] COLLATE BINARY
      THEN (NEW.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [{header}] h JOIN [{totals}] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura]{kept});
END;

CREATE TRIGGER [{header}_totali_nuovo] AFTER INSERT ON [{header}]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi])
BEGIN
  INSERT INTO [{totals}] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [{totals}] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [{totals}] SET
    [PrimoDicodice] = b.mc, [righe_codice] = CASE WHEN b.bc = b.xc COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [{totals}].[Rifarticolo] = b.r AND [{totals}].[InLire] IS b.l AND [{totals}].[Anno_fattura] IS b.a
    AND b.nc > 0 AND ([PrimoDicodice] IS NULL OR b.mc < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [{totals}] SET
    [PrimoDiarticolo] = b.ma, [righe_articolo] = CASE WHEN b.ba = b.xa COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [{totals}].[Rifarticolo] = b.r AND [{totals}].[InLire] IS b.l AND [{totals}].[Anno_fattura] IS b.a
    AND b.na > 0 AND ([PrimoDiarticolo] IS NULL OR b.ma < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [{totals}] SET
    [righe] = [righe] + b.n,
    [SommaDiqtà] = CASE WHEN b.nq = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN b.q ELSE [SommaDiqtà] + b.q END,
    [righe_qtà] = [righe_qtà] + b.nq,
    [SommaDiimporto] = CASE WHEN b.ni = 0 THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN b.i ELSE [SommaDiimporto] + b.i END,
    [righe_importo] = [righe_importo] + b.ni,
    [righe_codice] = [righe_codice] + CASE WHEN b.bc = b.xc COLLATE BINARY AND b.bc = [PrimoDicodice] COLLATE BINARY
      THEN b.nc ELSE 0 END,
    [righe_articolo] = [righe_articolo] + CASE WHEN b.ba = b.xa COLLATE BINARY AND b.ba = [PrimoDiarticolo] COLLATE BINARY
      THEN b.na ELSE 0 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [{totals}].[Rifarticolo] = b.r AND [{totals}].[InLire] IS b.l AND [{totals}].[Anno_fattura] IS b.a;
END;

CREATE TRIGGER [{header}_totali_tolto] BEFORE DELETE ON [{header}]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi])
BEGIN
  UPDATE [{totals}] SET
    [righe] = [righe] - b.n,
    [SommaDiqtà] = CASE WHEN b.nq = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = b.nq THEN NULL ELSE [SommaDiqtà] - b.q END,
    [righe_qtà] = [righe_qtà] - b.nq,
    [SommaDiimporto] = CASE WHEN b.ni = 0 THEN [SommaDiimporto] WHEN [righe_importo] = b.ni THEN NULL ELSE [SommaDiimporto] - b.i END,
    [righe_importo] = [righe_importo] - b.ni,
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] COLLATE BINARY BETWEEN b.bc AND b.xc THEN b.nc ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] COLLATE BINARY BETWEEN b.ba AND b.xa THEN b.na ELSE 0 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = OLD.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [{totals}].[Rifarticolo] = b.r AND [{totals}].[InLire] IS b.l AND [{totals}].[Anno_fattura] IS b.a;
  DELETE FROM [{totals}] WHERE [righe] <= 0;
  UPDATE [{totals}] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [{totals}] SET [righe_codice] = (SELECT COUNT(*) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[codice] = [{totals}].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [{totals}] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [{totals}] SET [righe_articolo] = (SELECT COUNT(*) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[articolo] = [{totals}].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [{header}_totali_prima] BEFORE UPDATE OF [id fattura], [anno_fattura], [inlire]{watched} ON [{header}]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[anno_fattura] IS NOT NEW.[anno_fattura] OR OLD.[inlire] IS NOT NEW.[inlire]{kind_changed})
BEGIN
  UPDATE [{totals}] SET
    [righe] = [righe] - b.n,
    [SommaDiqtà] = CASE WHEN b.nq = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = b.nq THEN NULL ELSE [SommaDiqtà] - b.q END,
    [righe_qtà] = [righe_qtà] - b.nq,
    [SommaDiimporto] = CASE WHEN b.ni = 0 THEN [SommaDiimporto] WHEN [righe_importo] = b.ni THEN NULL ELSE [SommaDiimporto] - b.i END,
    [righe_importo] = [righe_importo] - b.ni,
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] COLLATE BINARY BETWEEN b.bc AND b.xc THEN b.nc ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] COLLATE BINARY BETWEEN b.ba AND b.xa THEN b.na ELSE 0 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = OLD.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [{totals}].[Rifarticolo] = b.r AND [{totals}].[InLire] IS b.l AND [{totals}].[Anno_fattura] IS b.a;
  DELETE FROM [{totals}] WHERE [righe] <= 0;
  UPDATE [{totals}] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [{totals}] SET [righe_codice] = (SELECT COUNT(*) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[codice] = [{totals}].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [{totals}] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [{totals}] SET [righe_articolo] = (SELECT COUNT(*) FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [{totals}].[Rifarticolo] AND h.[inlire] IS [{totals}].[InLire]
        AND h.[anno_fattura] IS [{totals}].[Anno_fattura] AND v.[rifarticolo] <> 0{kept} AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[articolo] = [{totals}].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [{header}_totali_dopo] AFTER UPDATE OF [id fattura], [anno_fattura], [inlire]{watched} ON [{header}]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[anno_fattura] IS NOT NEW.[anno_fattura] OR OLD.[inlire] IS NOT NEW.[inlire]{kind_changed})
BEGIN
  INSERT INTO [{totals}] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [{totals}] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [{totals}] SET
    [PrimoDicodice] = b.mc, [righe_codice] = CASE WHEN b.bc = b.xc COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [{totals}].[Rifarticolo] = b.r AND [{totals}].[InLire] IS b.l AND [{totals}].[Anno_fattura] IS b.a
    AND b.nc > 0 AND ([PrimoDicodice] IS NULL OR b.mc < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [{totals}] SET
    [PrimoDiarticolo] = b.ma, [righe_articolo] = CASE WHEN b.ba = b.xa COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [{totals}].[Rifarticolo] = b.r AND [{totals}].[InLire] IS b.l AND [{totals}].[Anno_fattura] IS b.a
    AND b.na > 0 AND ([PrimoDiarticolo] IS NULL OR b.ma < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [{totals}] SET
    [righe] = [righe] + b.n,
    [SommaDiqtà] = CASE WHEN b.nq = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN b.q ELSE [SommaDiqtà] + b.q END,
    [righe_qtà] = [righe_qtà] + b.nq,
    [SommaDiimporto] = CASE WHEN b.ni = 0 THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN b.i ELSE [SommaDiimporto] + b.i END,
    [righe_importo] = [righe_importo] + b.ni,
    [righe_codice] = [righe_codice] + CASE WHEN b.bc = b.xc COLLATE BINARY AND b.bc = [PrimoDicodice] COLLATE BINARY
      THEN b.nc ELSE 0 END,
    [righe_articolo] = [righe_articolo] + CASE WHEN b.ba = b.xa COLLATE BINARY AND b.ba = [PrimoDiarticolo] COLLATE BINARY
      THEN b.na ELSE 0 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[{amount}]) AS ni, SUM(v.[{amount}]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [{lines}] v JOIN [{header}] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0{kept}
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [{totals}].[Rifarticolo] = b.r AND [{totals}].[InLire] IS b.l AND [{totals}].[Anno_fattura] IS b.a;
END;
