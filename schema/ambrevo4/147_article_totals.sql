-- Sales per article, currency and year kept as the documents change, so that a year's statistics
-- read the totals instead of grouping every line. Credit notes and lines without an article count
-- nowhere, as in the statistics views.

-- While a row is here the totals are not kept: a purge deletes many documents at once and then
-- works out the totals of the years concerned afresh, in the same transaction.
CREATE TABLE [totali_articolo_sospesi] ([sospesi] INTEGER);

-- The per-article totals of the invoices of every year and currency, as [PerProdottoFat] shows
-- them. [righe] counts the lines of the group; [righe_qtà] and [righe_importo] the lines with a
-- quantity and an amount (a sum over none is Null); [righe_codice] and [righe_articolo] at most the
-- lines whose code and description are, byte for byte, the first ones kept (0 or less: worked out
-- again from the lines). The first code and description are chosen under the text collation, as
-- MIN chooses them, but compare byte for byte, so the list keeps the order the grouped values had.
CREATE TABLE [totali_articolo_fattura] (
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
CREATE UNIQUE INDEX [totali_articolo_fattura_gruppo] ON [totali_articolo_fattura] ([Rifarticolo], [Anno_fattura], [InLire]);
-- A year in code order, as the statistics window lists it, and the search of a code in it.
CREATE INDEX [totali_articolo_fattura_anno_codice] ON [totali_articolo_fattura] ([Anno_fattura], [PrimoDicodice], [Rifarticolo], [InLire]);
CREATE INDEX [totali_articolo_fattura_anno_ricerca] ON [totali_articolo_fattura] ([Anno_fattura], [PrimoDicodice] COLLATE ITALIAN);
-- The groups left empty and those whose first code or description went with their last lines.
CREATE INDEX [totali_articolo_fattura_vuoti] ON [totali_articolo_fattura] ([righe]) WHERE [righe] <= 0;
CREATE INDEX [totali_articolo_fattura_codice_da_rifare] ON [totali_articolo_fattura] ([righe_codice])
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
CREATE INDEX [totali_articolo_fattura_articolo_da_rifare] ON [totali_articolo_fattura] ([righe_articolo])
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
CREATE INDEX [fattura_voci_articolo] ON [fattura_voci] ([rifarticolo]);

-- The totals as the lines give them, worked out afresh: they fill the table when it is created and
-- again, for the years concerned, after a purge.
CREATE VIEW [totali_articolo_fattura_dalle_righe] AS
  SELECT b.r AS [Rifarticolo], b.l AS [InLire], b.a AS [Anno_fattura], b.mc AS [PrimoDicodice],
         b.ma AS [PrimoDiarticolo], b.q AS [SommaDiqtà], b.i AS [SommaDiimporto], b.n AS [righe],
         b.nq AS [righe_qtà], b.ni AS [righe_importo],
         CASE WHEN b.bc = b.xc COLLATE BINARY THEN b.nc ELSE 1 END AS [righe_codice],
         CASE WHEN b.ba = b.xa COLLATE BINARY THEN b.na ELSE 1 END AS [righe_articolo]
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b;
INSERT INTO [totali_articolo_fattura] ([Rifarticolo], [InLire], [Anno_fattura], [PrimoDicodice], [PrimoDiarticolo], [SommaDiqtà],
    [SommaDiimporto], [righe], [righe_qtà], [righe_importo], [righe_codice], [righe_articolo])
  SELECT * FROM [totali_articolo_fattura_dalle_righe];

CREATE VIEW [PerProdottoFat] AS
  SELECT [Rifarticolo], [PrimoDicodice], [PrimoDiarticolo], [SommaDiqtà], [SommaDiimporto], [InLire], [Anno_fattura]
  FROM [totali_articolo_fattura];

-- Every change of the invoices' lines and of the header fields the totals group or filter by moves the
-- lines concerned out of their totals before and into them after. b is what moves, by group: the
-- lines, their sums, the first code and description under the text collation and the
-- smallest and largest byte for byte (the same: every line has that one).

CREATE TRIGGER [fattura_voci_totali_nuova] AFTER INSERT ON [fattura_voci]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (NEW.[rifarticolo] <> 0)
BEGIN
  INSERT INTO [totali_articolo_fattura] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT NEW.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, 1 AS n,
          NEW.[qtà] IS NOT NULL AS nq, NEW.[qtà] AS q, NEW.[importo] IS NOT NULL AS ni,
          NEW.[importo] AS i, NEW.[codice] IS NOT NULL AS nc, NEW.[codice] AS mc, NEW.[codice] AS bc,
          NEW.[codice] AS xc, NEW.[articolo] IS NOT NULL AS na, NEW.[articolo] AS ma,
          NEW.[articolo] AS ba, NEW.[articolo] AS xa
        FROM [fattura] h WHERE h.[id fattura] = NEW.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito') AS b
    WHERE NOT EXISTS (SELECT 1 FROM [totali_articolo_fattura] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [totali_articolo_fattura] SET
    [PrimoDicodice] = NEW.[codice], [righe_codice] = CASE WHEN NEW.[codice] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [fattura] h JOIN [totali_articolo_fattura] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito')
    AND NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [totali_articolo_fattura] SET
    [PrimoDiarticolo] = NEW.[articolo], [righe_articolo] = CASE WHEN NEW.[articolo] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [fattura] h JOIN [totali_articolo_fattura] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito')
    AND NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [totali_articolo_fattura] SET
    [righe] = [righe] + 1,
    [SommaDiqtà] = CASE WHEN (NEW.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN NEW.[qtà] ELSE [SommaDiqtà] + NEW.[qtà] END,
    [righe_qtà] = [righe_qtà] + (NEW.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (NEW.[importo] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN NEW.[importo] ELSE [SommaDiimporto] + NEW.[importo] END,
    [righe_importo] = [righe_importo] + (NEW.[importo] IS NOT NULL),
    [righe_codice] = [righe_codice] + CASE WHEN NEW.[codice] IS NOT NULL AND NEW.[codice] = [PrimoDicodice] COLLATE BINARY
      THEN (NEW.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] + CASE WHEN NEW.[articolo] IS NOT NULL AND NEW.[articolo] = [PrimoDiarticolo] COLLATE BINARY
      THEN (NEW.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [fattura] h JOIN [totali_articolo_fattura] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito');
END;

CREATE TRIGGER [fattura_voci_totali_tolta] BEFORE DELETE ON [fattura_voci]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[rifarticolo] <> 0)
BEGIN
  UPDATE [totali_articolo_fattura] SET
    [righe] = [righe] - 1,
    [SommaDiqtà] = CASE WHEN (OLD.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = (OLD.[qtà] IS NOT NULL) THEN NULL ELSE [SommaDiqtà] - OLD.[qtà] END,
    [righe_qtà] = [righe_qtà] - (OLD.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (OLD.[importo] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = (OLD.[importo] IS NOT NULL) THEN NULL ELSE [SommaDiimporto] - OLD.[importo] END,
    [righe_importo] = [righe_importo] - (OLD.[importo] IS NOT NULL),
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] = OLD.[codice] COLLATE BINARY THEN (OLD.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] = OLD.[articolo] COLLATE BINARY THEN (OLD.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [fattura] h JOIN [totali_articolo_fattura] t
      ON t.[Rifarticolo] = OLD.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = OLD.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito');
  DELETE FROM [totali_articolo_fattura] WHERE [righe] <= 0;
  UPDATE [totali_articolo_fattura] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [righe_codice] = (SELECT COUNT(*) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[codice] = [totali_articolo_fattura].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [righe_articolo] = (SELECT COUNT(*) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[articolo] = [totali_articolo_fattura].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [fattura_voci_totali_prima] BEFORE UPDATE OF [id voce], [id fattura], [rifarticolo], [codice], [articolo], [qtà], [importo] ON [fattura_voci]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND ((OLD.[id voce] IS NOT NEW.[id voce] OR OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[rifarticolo] IS NOT NEW.[rifarticolo] OR OLD.[codice] IS NOT NEW.[codice] COLLATE BINARY OR OLD.[articolo] IS NOT NEW.[articolo] COLLATE BINARY OR OLD.[qtà] IS NOT NEW.[qtà] OR OLD.[importo] IS NOT NEW.[importo]) AND OLD.[rifarticolo] <> 0)
BEGIN
  UPDATE [totali_articolo_fattura] SET
    [righe] = [righe] - 1,
    [SommaDiqtà] = CASE WHEN (OLD.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = (OLD.[qtà] IS NOT NULL) THEN NULL ELSE [SommaDiqtà] - OLD.[qtà] END,
    [righe_qtà] = [righe_qtà] - (OLD.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (OLD.[importo] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = (OLD.[importo] IS NOT NULL) THEN NULL ELSE [SommaDiimporto] - OLD.[importo] END,
    [righe_importo] = [righe_importo] - (OLD.[importo] IS NOT NULL),
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] = OLD.[codice] COLLATE BINARY THEN (OLD.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] = OLD.[articolo] COLLATE BINARY THEN (OLD.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [fattura] h JOIN [totali_articolo_fattura] t
      ON t.[Rifarticolo] = OLD.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = OLD.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito');
  DELETE FROM [totali_articolo_fattura] WHERE [righe] <= 0;
  UPDATE [totali_articolo_fattura] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [righe_codice] = (SELECT COUNT(*) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[codice] = [totali_articolo_fattura].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [righe_articolo] = (SELECT COUNT(*) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[articolo] = [totali_articolo_fattura].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [fattura_voci_totali_dopo] AFTER UPDATE OF [id voce], [id fattura], [rifarticolo], [codice], [articolo], [qtà], [importo] ON [fattura_voci]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND ((OLD.[id voce] IS NOT NEW.[id voce] OR OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[rifarticolo] IS NOT NEW.[rifarticolo] OR OLD.[codice] IS NOT NEW.[codice] COLLATE BINARY OR OLD.[articolo] IS NOT NEW.[articolo] COLLATE BINARY OR OLD.[qtà] IS NOT NEW.[qtà] OR OLD.[importo] IS NOT NEW.[importo]) AND NEW.[rifarticolo] <> 0)
BEGIN
  INSERT INTO [totali_articolo_fattura] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT NEW.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, 1 AS n,
          NEW.[qtà] IS NOT NULL AS nq, NEW.[qtà] AS q, NEW.[importo] IS NOT NULL AS ni,
          NEW.[importo] AS i, NEW.[codice] IS NOT NULL AS nc, NEW.[codice] AS mc, NEW.[codice] AS bc,
          NEW.[codice] AS xc, NEW.[articolo] IS NOT NULL AS na, NEW.[articolo] AS ma,
          NEW.[articolo] AS ba, NEW.[articolo] AS xa
        FROM [fattura] h WHERE h.[id fattura] = NEW.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito') AS b
    WHERE NOT EXISTS (SELECT 1 FROM [totali_articolo_fattura] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [totali_articolo_fattura] SET
    [PrimoDicodice] = NEW.[codice], [righe_codice] = CASE WHEN NEW.[codice] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [fattura] h JOIN [totali_articolo_fattura] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito')
    AND NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [totali_articolo_fattura] SET
    [PrimoDiarticolo] = NEW.[articolo], [righe_articolo] = CASE WHEN NEW.[articolo] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [fattura] h JOIN [totali_articolo_fattura] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito')
    AND NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [totali_articolo_fattura] SET
    [righe] = [righe] + 1,
    [SommaDiqtà] = CASE WHEN (NEW.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN NEW.[qtà] ELSE [SommaDiqtà] + NEW.[qtà] END,
    [righe_qtà] = [righe_qtà] + (NEW.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (NEW.[importo] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN NEW.[importo] ELSE [SommaDiimporto] + NEW.[importo] END,
    [righe_importo] = [righe_importo] + (NEW.[importo] IS NOT NULL),
    [righe_codice] = [righe_codice] + CASE WHEN NEW.[codice] IS NOT NULL AND NEW.[codice] = [PrimoDicodice] COLLATE BINARY
      THEN (NEW.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] + CASE WHEN NEW.[articolo] IS NOT NULL AND NEW.[articolo] = [PrimoDiarticolo] COLLATE BINARY
      THEN (NEW.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [fattura] h JOIN [totali_articolo_fattura] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura] AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito');
END;

CREATE TRIGGER [fattura_totali_nuovo] AFTER INSERT ON [fattura]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi])
BEGIN
  INSERT INTO [totali_articolo_fattura] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [totali_articolo_fattura] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [totali_articolo_fattura] SET
    [PrimoDicodice] = b.mc, [righe_codice] = CASE WHEN b.bc = b.xc COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_fattura].[Rifarticolo] = b.r AND [totali_articolo_fattura].[InLire] IS b.l AND [totali_articolo_fattura].[Anno_fattura] IS b.a
    AND b.nc > 0 AND ([PrimoDicodice] IS NULL OR b.mc < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [totali_articolo_fattura] SET
    [PrimoDiarticolo] = b.ma, [righe_articolo] = CASE WHEN b.ba = b.xa COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_fattura].[Rifarticolo] = b.r AND [totali_articolo_fattura].[InLire] IS b.l AND [totali_articolo_fattura].[Anno_fattura] IS b.a
    AND b.na > 0 AND ([PrimoDiarticolo] IS NULL OR b.ma < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [totali_articolo_fattura] SET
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
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_fattura].[Rifarticolo] = b.r AND [totali_articolo_fattura].[InLire] IS b.l AND [totali_articolo_fattura].[Anno_fattura] IS b.a;
END;

CREATE TRIGGER [fattura_totali_tolto] BEFORE DELETE ON [fattura]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi])
BEGIN
  UPDATE [totali_articolo_fattura] SET
    [righe] = [righe] - b.n,
    [SommaDiqtà] = CASE WHEN b.nq = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = b.nq THEN NULL ELSE [SommaDiqtà] - b.q END,
    [righe_qtà] = [righe_qtà] - b.nq,
    [SommaDiimporto] = CASE WHEN b.ni = 0 THEN [SommaDiimporto] WHEN [righe_importo] = b.ni THEN NULL ELSE [SommaDiimporto] - b.i END,
    [righe_importo] = [righe_importo] - b.ni,
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] COLLATE BINARY BETWEEN b.bc AND b.xc THEN b.nc ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] COLLATE BINARY BETWEEN b.ba AND b.xa THEN b.na ELSE 0 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = OLD.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_fattura].[Rifarticolo] = b.r AND [totali_articolo_fattura].[InLire] IS b.l AND [totali_articolo_fattura].[Anno_fattura] IS b.a;
  DELETE FROM [totali_articolo_fattura] WHERE [righe] <= 0;
  UPDATE [totali_articolo_fattura] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [righe_codice] = (SELECT COUNT(*) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[codice] = [totali_articolo_fattura].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [righe_articolo] = (SELECT COUNT(*) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[articolo] = [totali_articolo_fattura].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [fattura_totali_prima] BEFORE UPDATE OF [id fattura], [anno_fattura], [inlire], [tipofattura] ON [fattura]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[anno_fattura] IS NOT NEW.[anno_fattura] OR OLD.[inlire] IS NOT NEW.[inlire] OR (IFNULL(OLD.[tipofattura], '') <> 'Nota di Credito') <> (IFNULL(NEW.[tipofattura], '') <> 'Nota di Credito'))
BEGIN
  UPDATE [totali_articolo_fattura] SET
    [righe] = [righe] - b.n,
    [SommaDiqtà] = CASE WHEN b.nq = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = b.nq THEN NULL ELSE [SommaDiqtà] - b.q END,
    [righe_qtà] = [righe_qtà] - b.nq,
    [SommaDiimporto] = CASE WHEN b.ni = 0 THEN [SommaDiimporto] WHEN [righe_importo] = b.ni THEN NULL ELSE [SommaDiimporto] - b.i END,
    [righe_importo] = [righe_importo] - b.ni,
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] COLLATE BINARY BETWEEN b.bc AND b.xc THEN b.nc ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] COLLATE BINARY BETWEEN b.ba AND b.xa THEN b.na ELSE 0 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = OLD.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_fattura].[Rifarticolo] = b.r AND [totali_articolo_fattura].[InLire] IS b.l AND [totali_articolo_fattura].[Anno_fattura] IS b.a;
  DELETE FROM [totali_articolo_fattura] WHERE [righe] <= 0;
  UPDATE [totali_articolo_fattura] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [righe_codice] = (SELECT COUNT(*) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[codice] = [totali_articolo_fattura].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [totali_articolo_fattura] SET [righe_articolo] = (SELECT COUNT(*) FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_fattura].[Rifarticolo] AND h.[inlire] IS [totali_articolo_fattura].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_fattura].[Anno_fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito' AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[articolo] = [totali_articolo_fattura].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [fattura_totali_dopo] AFTER UPDATE OF [id fattura], [anno_fattura], [inlire], [tipofattura] ON [fattura]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[anno_fattura] IS NOT NEW.[anno_fattura] OR OLD.[inlire] IS NOT NEW.[inlire] OR (IFNULL(OLD.[tipofattura], '') <> 'Nota di Credito') <> (IFNULL(NEW.[tipofattura], '') <> 'Nota di Credito'))
BEGIN
  INSERT INTO [totali_articolo_fattura] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [totali_articolo_fattura] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [totali_articolo_fattura] SET
    [PrimoDicodice] = b.mc, [righe_codice] = CASE WHEN b.bc = b.xc COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_fattura].[Rifarticolo] = b.r AND [totali_articolo_fattura].[InLire] IS b.l AND [totali_articolo_fattura].[Anno_fattura] IS b.a
    AND b.nc > 0 AND ([PrimoDicodice] IS NULL OR b.mc < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [totali_articolo_fattura] SET
    [PrimoDiarticolo] = b.ma, [righe_articolo] = CASE WHEN b.ba = b.xa COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_fattura].[Rifarticolo] = b.r AND [totali_articolo_fattura].[InLire] IS b.l AND [totali_articolo_fattura].[Anno_fattura] IS b.a
    AND b.na > 0 AND ([PrimoDiarticolo] IS NULL OR b.ma < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [totali_articolo_fattura] SET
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
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importo]) AS ni, SUM(v.[importo]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [fattura_voci] v JOIN [fattura] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0 AND IFNULL(h.[tipofattura], '') <> 'Nota di Credito'
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_fattura].[Rifarticolo] = b.r AND [totali_articolo_fattura].[InLire] IS b.l AND [totali_articolo_fattura].[Anno_fattura] IS b.a;
END;

-- The per-article totals of the receipts of every year and currency, as [PerProdottoric] shows
-- them. [righe] counts the lines of the group; [righe_qtà] and [righe_importo] the lines with a
-- quantity and an amount (a sum over none is Null); [righe_codice] and [righe_articolo] at most the
-- lines whose code and description are, byte for byte, the first ones kept (0 or less: worked out
-- again from the lines). The first code and description are chosen under the text collation, as
-- MIN chooses them, but compare byte for byte, so the list keeps the order the grouped values had.
CREATE TABLE [totali_articolo_ricevuta] (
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
CREATE UNIQUE INDEX [totali_articolo_ricevuta_gruppo] ON [totali_articolo_ricevuta] ([Rifarticolo], [Anno_fattura], [InLire]);
-- A year in code order, as the statistics window lists it, and the search of a code in it.
CREATE INDEX [totali_articolo_ricevuta_anno_codice] ON [totali_articolo_ricevuta] ([Anno_fattura], [PrimoDicodice], [Rifarticolo], [InLire]);
CREATE INDEX [totali_articolo_ricevuta_anno_ricerca] ON [totali_articolo_ricevuta] ([Anno_fattura], [PrimoDicodice] COLLATE ITALIAN);
-- The groups left empty and those whose first code or description went with their last lines.
CREATE INDEX [totali_articolo_ricevuta_vuoti] ON [totali_articolo_ricevuta] ([righe]) WHERE [righe] <= 0;
CREATE INDEX [totali_articolo_ricevuta_codice_da_rifare] ON [totali_articolo_ricevuta] ([righe_codice])
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
CREATE INDEX [totali_articolo_ricevuta_articolo_da_rifare] ON [totali_articolo_ricevuta] ([righe_articolo])
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
CREATE INDEX [ricevuta_voci_articolo] ON [ricevuta_voci] ([rifarticolo]);

-- The totals as the lines give them, worked out afresh: they fill the table when it is created and
-- again, for the years concerned, after a purge.
CREATE VIEW [totali_articolo_ricevuta_dalle_righe] AS
  SELECT b.r AS [Rifarticolo], b.l AS [InLire], b.a AS [Anno_fattura], b.mc AS [PrimoDicodice],
         b.ma AS [PrimoDiarticolo], b.q AS [SommaDiqtà], b.i AS [SommaDiimporto], b.n AS [righe],
         b.nq AS [righe_qtà], b.ni AS [righe_importo],
         CASE WHEN b.bc = b.xc COLLATE BINARY THEN b.nc ELSE 1 END AS [righe_codice],
         CASE WHEN b.ba = b.xa COLLATE BINARY THEN b.na ELSE 1 END AS [righe_articolo]
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b;
INSERT INTO [totali_articolo_ricevuta] ([Rifarticolo], [InLire], [Anno_fattura], [PrimoDicodice], [PrimoDiarticolo], [SommaDiqtà],
    [SommaDiimporto], [righe], [righe_qtà], [righe_importo], [righe_codice], [righe_articolo])
  SELECT * FROM [totali_articolo_ricevuta_dalle_righe];

CREATE VIEW [PerProdottoric] AS
  SELECT [Rifarticolo], [PrimoDicodice], [PrimoDiarticolo], [SommaDiqtà], [SommaDiimporto], [InLire], [Anno_fattura]
  FROM [totali_articolo_ricevuta];

-- Every change of the receipts' lines and of the header fields the totals group or filter by moves the
-- lines concerned out of their totals before and into them after. b is what moves, by group: the
-- lines, their sums, the first code and description under the text collation and the
-- smallest and largest byte for byte (the same: every line has that one).

CREATE TRIGGER [ricevuta_voci_totali_nuova] AFTER INSERT ON [ricevuta_voci]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (NEW.[rifarticolo] <> 0)
BEGIN
  INSERT INTO [totali_articolo_ricevuta] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT NEW.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, 1 AS n,
          NEW.[qtà] IS NOT NULL AS nq, NEW.[qtà] AS q, NEW.[importoconiva] IS NOT NULL AS ni,
          NEW.[importoconiva] AS i, NEW.[codice] IS NOT NULL AS nc, NEW.[codice] AS mc, NEW.[codice] AS bc,
          NEW.[codice] AS xc, NEW.[articolo] IS NOT NULL AS na, NEW.[articolo] AS ma,
          NEW.[articolo] AS ba, NEW.[articolo] AS xa
        FROM [ricevuta] h WHERE h.[id fattura] = NEW.[id fattura]) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [totali_articolo_ricevuta] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [totali_articolo_ricevuta] SET
    [PrimoDicodice] = NEW.[codice], [righe_codice] = CASE WHEN NEW.[codice] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [ricevuta] h JOIN [totali_articolo_ricevuta] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura])
    AND NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [totali_articolo_ricevuta] SET
    [PrimoDiarticolo] = NEW.[articolo], [righe_articolo] = CASE WHEN NEW.[articolo] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [ricevuta] h JOIN [totali_articolo_ricevuta] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura])
    AND NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [totali_articolo_ricevuta] SET
    [righe] = [righe] + 1,
    [SommaDiqtà] = CASE WHEN (NEW.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN NEW.[qtà] ELSE [SommaDiqtà] + NEW.[qtà] END,
    [righe_qtà] = [righe_qtà] + (NEW.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (NEW.[importoconiva] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN NEW.[importoconiva] ELSE [SommaDiimporto] + NEW.[importoconiva] END,
    [righe_importo] = [righe_importo] + (NEW.[importoconiva] IS NOT NULL),
    [righe_codice] = [righe_codice] + CASE WHEN NEW.[codice] IS NOT NULL AND NEW.[codice] = [PrimoDicodice] COLLATE BINARY
      THEN (NEW.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] + CASE WHEN NEW.[articolo] IS NOT NULL AND NEW.[articolo] = [PrimoDiarticolo] COLLATE BINARY
      THEN (NEW.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [ricevuta] h JOIN [totali_articolo_ricevuta] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura]);
END;

CREATE TRIGGER [ricevuta_voci_totali_tolta] BEFORE DELETE ON [ricevuta_voci]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[rifarticolo] <> 0)
BEGIN
  UPDATE [totali_articolo_ricevuta] SET
    [righe] = [righe] - 1,
    [SommaDiqtà] = CASE WHEN (OLD.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = (OLD.[qtà] IS NOT NULL) THEN NULL ELSE [SommaDiqtà] - OLD.[qtà] END,
    [righe_qtà] = [righe_qtà] - (OLD.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (OLD.[importoconiva] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = (OLD.[importoconiva] IS NOT NULL) THEN NULL ELSE [SommaDiimporto] - OLD.[importoconiva] END,
    [righe_importo] = [righe_importo] - (OLD.[importoconiva] IS NOT NULL),
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] = OLD.[codice] COLLATE BINARY THEN (OLD.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] = OLD.[articolo] COLLATE BINARY THEN (OLD.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [ricevuta] h JOIN [totali_articolo_ricevuta] t
      ON t.[Rifarticolo] = OLD.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = OLD.[id fattura]);
  DELETE FROM [totali_articolo_ricevuta] WHERE [righe] <= 0;
  UPDATE [totali_articolo_ricevuta] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [righe_codice] = (SELECT COUNT(*) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[codice] = [totali_articolo_ricevuta].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [righe_articolo] = (SELECT COUNT(*) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[articolo] = [totali_articolo_ricevuta].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [ricevuta_voci_totali_prima] BEFORE UPDATE OF [id voce], [id fattura], [rifarticolo], [codice], [articolo], [qtà], [importoconiva] ON [ricevuta_voci]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND ((OLD.[id voce] IS NOT NEW.[id voce] OR OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[rifarticolo] IS NOT NEW.[rifarticolo] OR OLD.[codice] IS NOT NEW.[codice] COLLATE BINARY OR OLD.[articolo] IS NOT NEW.[articolo] COLLATE BINARY OR OLD.[qtà] IS NOT NEW.[qtà] OR OLD.[importoconiva] IS NOT NEW.[importoconiva]) AND OLD.[rifarticolo] <> 0)
BEGIN
  UPDATE [totali_articolo_ricevuta] SET
    [righe] = [righe] - 1,
    [SommaDiqtà] = CASE WHEN (OLD.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = (OLD.[qtà] IS NOT NULL) THEN NULL ELSE [SommaDiqtà] - OLD.[qtà] END,
    [righe_qtà] = [righe_qtà] - (OLD.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (OLD.[importoconiva] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = (OLD.[importoconiva] IS NOT NULL) THEN NULL ELSE [SommaDiimporto] - OLD.[importoconiva] END,
    [righe_importo] = [righe_importo] - (OLD.[importoconiva] IS NOT NULL),
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] = OLD.[codice] COLLATE BINARY THEN (OLD.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] = OLD.[articolo] COLLATE BINARY THEN (OLD.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [ricevuta] h JOIN [totali_articolo_ricevuta] t
      ON t.[Rifarticolo] = OLD.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = OLD.[id fattura]);
  DELETE FROM [totali_articolo_ricevuta] WHERE [righe] <= 0;
  UPDATE [totali_articolo_ricevuta] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [righe_codice] = (SELECT COUNT(*) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[codice] = [totali_articolo_ricevuta].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id voce] = OLD.[id voce]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [righe_articolo] = (SELECT COUNT(*) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id voce] = OLD.[id voce])
        AND v.[articolo] = [totali_articolo_ricevuta].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [ricevuta_voci_totali_dopo] AFTER UPDATE OF [id voce], [id fattura], [rifarticolo], [codice], [articolo], [qtà], [importoconiva] ON [ricevuta_voci]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND ((OLD.[id voce] IS NOT NEW.[id voce] OR OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[rifarticolo] IS NOT NEW.[rifarticolo] OR OLD.[codice] IS NOT NEW.[codice] COLLATE BINARY OR OLD.[articolo] IS NOT NEW.[articolo] COLLATE BINARY OR OLD.[qtà] IS NOT NEW.[qtà] OR OLD.[importoconiva] IS NOT NEW.[importoconiva]) AND NEW.[rifarticolo] <> 0)
BEGIN
  INSERT INTO [totali_articolo_ricevuta] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT NEW.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, 1 AS n,
          NEW.[qtà] IS NOT NULL AS nq, NEW.[qtà] AS q, NEW.[importoconiva] IS NOT NULL AS ni,
          NEW.[importoconiva] AS i, NEW.[codice] IS NOT NULL AS nc, NEW.[codice] AS mc, NEW.[codice] AS bc,
          NEW.[codice] AS xc, NEW.[articolo] IS NOT NULL AS na, NEW.[articolo] AS ma,
          NEW.[articolo] AS ba, NEW.[articolo] AS xa
        FROM [ricevuta] h WHERE h.[id fattura] = NEW.[id fattura]) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [totali_articolo_ricevuta] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [totali_articolo_ricevuta] SET
    [PrimoDicodice] = NEW.[codice], [righe_codice] = CASE WHEN NEW.[codice] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [ricevuta] h JOIN [totali_articolo_ricevuta] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura])
    AND NEW.[codice] IS NOT NULL AND ([PrimoDicodice] IS NULL OR NEW.[codice] < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [totali_articolo_ricevuta] SET
    [PrimoDiarticolo] = NEW.[articolo], [righe_articolo] = CASE WHEN NEW.[articolo] IS NOT NULL THEN 0 ELSE 1 END
  WHERE rowid = (SELECT t.rowid FROM [ricevuta] h JOIN [totali_articolo_ricevuta] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura])
    AND NEW.[articolo] IS NOT NULL AND ([PrimoDiarticolo] IS NULL OR NEW.[articolo] < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [totali_articolo_ricevuta] SET
    [righe] = [righe] + 1,
    [SommaDiqtà] = CASE WHEN (NEW.[qtà] IS NOT NULL) = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = 0 THEN NEW.[qtà] ELSE [SommaDiqtà] + NEW.[qtà] END,
    [righe_qtà] = [righe_qtà] + (NEW.[qtà] IS NOT NULL),
    [SommaDiimporto] = CASE WHEN (NEW.[importoconiva] IS NOT NULL) = 0 THEN [SommaDiimporto] WHEN [righe_importo] = 0 THEN NEW.[importoconiva] ELSE [SommaDiimporto] + NEW.[importoconiva] END,
    [righe_importo] = [righe_importo] + (NEW.[importoconiva] IS NOT NULL),
    [righe_codice] = [righe_codice] + CASE WHEN NEW.[codice] IS NOT NULL AND NEW.[codice] = [PrimoDicodice] COLLATE BINARY
      THEN (NEW.[codice] IS NOT NULL) ELSE 0 END,
    [righe_articolo] = [righe_articolo] + CASE WHEN NEW.[articolo] IS NOT NULL AND NEW.[articolo] = [PrimoDiarticolo] COLLATE BINARY
      THEN (NEW.[articolo] IS NOT NULL) ELSE 0 END
  WHERE rowid = (SELECT t.rowid FROM [ricevuta] h JOIN [totali_articolo_ricevuta] t
      ON t.[Rifarticolo] = NEW.[rifarticolo] AND t.[InLire] IS h.[inlire] AND t.[Anno_fattura] IS h.[anno_fattura]
    WHERE h.[id fattura] = NEW.[id fattura]);
END;

CREATE TRIGGER [ricevuta_totali_nuovo] AFTER INSERT ON [ricevuta]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi])
BEGIN
  INSERT INTO [totali_articolo_ricevuta] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [totali_articolo_ricevuta] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [totali_articolo_ricevuta] SET
    [PrimoDicodice] = b.mc, [righe_codice] = CASE WHEN b.bc = b.xc COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_ricevuta].[Rifarticolo] = b.r AND [totali_articolo_ricevuta].[InLire] IS b.l AND [totali_articolo_ricevuta].[Anno_fattura] IS b.a
    AND b.nc > 0 AND ([PrimoDicodice] IS NULL OR b.mc < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [totali_articolo_ricevuta] SET
    [PrimoDiarticolo] = b.ma, [righe_articolo] = CASE WHEN b.ba = b.xa COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_ricevuta].[Rifarticolo] = b.r AND [totali_articolo_ricevuta].[InLire] IS b.l AND [totali_articolo_ricevuta].[Anno_fattura] IS b.a
    AND b.na > 0 AND ([PrimoDiarticolo] IS NULL OR b.ma < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [totali_articolo_ricevuta] SET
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
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_ricevuta].[Rifarticolo] = b.r AND [totali_articolo_ricevuta].[InLire] IS b.l AND [totali_articolo_ricevuta].[Anno_fattura] IS b.a;
END;

CREATE TRIGGER [ricevuta_totali_tolto] BEFORE DELETE ON [ricevuta]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi])
BEGIN
  UPDATE [totali_articolo_ricevuta] SET
    [righe] = [righe] - b.n,
    [SommaDiqtà] = CASE WHEN b.nq = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = b.nq THEN NULL ELSE [SommaDiqtà] - b.q END,
    [righe_qtà] = [righe_qtà] - b.nq,
    [SommaDiimporto] = CASE WHEN b.ni = 0 THEN [SommaDiimporto] WHEN [righe_importo] = b.ni THEN NULL ELSE [SommaDiimporto] - b.i END,
    [righe_importo] = [righe_importo] - b.ni,
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] COLLATE BINARY BETWEEN b.bc AND b.xc THEN b.nc ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] COLLATE BINARY BETWEEN b.ba AND b.xa THEN b.na ELSE 0 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = OLD.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_ricevuta].[Rifarticolo] = b.r AND [totali_articolo_ricevuta].[InLire] IS b.l AND [totali_articolo_ricevuta].[Anno_fattura] IS b.a;
  DELETE FROM [totali_articolo_ricevuta] WHERE [righe] <= 0;
  UPDATE [totali_articolo_ricevuta] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [righe_codice] = (SELECT COUNT(*) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[codice] = [totali_articolo_ricevuta].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [righe_articolo] = (SELECT COUNT(*) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[articolo] = [totali_articolo_ricevuta].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [ricevuta_totali_prima] BEFORE UPDATE OF [id fattura], [anno_fattura], [inlire] ON [ricevuta]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[anno_fattura] IS NOT NEW.[anno_fattura] OR OLD.[inlire] IS NOT NEW.[inlire])
BEGIN
  UPDATE [totali_articolo_ricevuta] SET
    [righe] = [righe] - b.n,
    [SommaDiqtà] = CASE WHEN b.nq = 0 THEN [SommaDiqtà] WHEN [righe_qtà] = b.nq THEN NULL ELSE [SommaDiqtà] - b.q END,
    [righe_qtà] = [righe_qtà] - b.nq,
    [SommaDiimporto] = CASE WHEN b.ni = 0 THEN [SommaDiimporto] WHEN [righe_importo] = b.ni THEN NULL ELSE [SommaDiimporto] - b.i END,
    [righe_importo] = [righe_importo] - b.ni,
    [righe_codice] = [righe_codice] - CASE WHEN [PrimoDicodice] COLLATE BINARY BETWEEN b.bc AND b.xc THEN b.nc ELSE 0 END,
    [righe_articolo] = [righe_articolo] - CASE WHEN [PrimoDiarticolo] COLLATE BINARY BETWEEN b.ba AND b.xa THEN b.na ELSE 0 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = OLD.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_ricevuta].[Rifarticolo] = b.r AND [totali_articolo_ricevuta].[InLire] IS b.l AND [totali_articolo_ricevuta].[Anno_fattura] IS b.a;
  DELETE FROM [totali_articolo_ricevuta] WHERE [righe] <= 0;
  UPDATE [totali_articolo_ricevuta] SET [PrimoDicodice] = (SELECT MIN(v.[codice]) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [righe_codice] = (SELECT COUNT(*) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[codice] = [totali_articolo_ricevuta].[PrimoDicodice] COLLATE BINARY)
  WHERE [righe_codice] <= 0 AND [PrimoDicodice] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [PrimoDiarticolo] = (SELECT MIN(v.[articolo]) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id fattura] = OLD.[id fattura]))
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
  UPDATE [totali_articolo_ricevuta] SET [righe_articolo] = (SELECT COUNT(*) FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
      WHERE v.[rifarticolo] = [totali_articolo_ricevuta].[Rifarticolo] AND h.[inlire] IS [totali_articolo_ricevuta].[InLire]
        AND h.[anno_fattura] IS [totali_articolo_ricevuta].[Anno_fattura] AND v.[rifarticolo] <> 0 AND NOT (v.[id fattura] = OLD.[id fattura])
        AND v.[articolo] = [totali_articolo_ricevuta].[PrimoDiarticolo] COLLATE BINARY)
  WHERE [righe_articolo] <= 0 AND [PrimoDiarticolo] IS NOT NULL;
END;

CREATE TRIGGER [ricevuta_totali_dopo] AFTER UPDATE OF [id fattura], [anno_fattura], [inlire] ON [ricevuta]
WHEN NOT EXISTS (SELECT 1 FROM [totali_articolo_sospesi]) AND (OLD.[id fattura] IS NOT NEW.[id fattura] OR OLD.[anno_fattura] IS NOT NEW.[anno_fattura] OR OLD.[inlire] IS NOT NEW.[inlire])
BEGIN
  INSERT INTO [totali_articolo_ricevuta] ([Rifarticolo], [InLire], [Anno_fattura])
    SELECT DISTINCT b.r, b.l, b.a FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
    WHERE NOT EXISTS (SELECT 1 FROM [totali_articolo_ricevuta] t WHERE t.[Rifarticolo] = b.r AND t.[InLire] IS b.l
                      AND t.[Anno_fattura] IS b.a);
  UPDATE [totali_articolo_ricevuta] SET
    [PrimoDicodice] = b.mc, [righe_codice] = CASE WHEN b.bc = b.xc COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_ricevuta].[Rifarticolo] = b.r AND [totali_articolo_ricevuta].[InLire] IS b.l AND [totali_articolo_ricevuta].[Anno_fattura] IS b.a
    AND b.nc > 0 AND ([PrimoDicodice] IS NULL OR b.mc < [PrimoDicodice] COLLATE ITALIAN);
  UPDATE [totali_articolo_ricevuta] SET
    [PrimoDiarticolo] = b.ma, [righe_articolo] = CASE WHEN b.ba = b.xa COLLATE BINARY THEN 0 ELSE 1 END
  FROM (SELECT v.[rifarticolo] AS r, h.[inlire] AS l, h.[anno_fattura] AS a, COUNT(*) AS n,
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_ricevuta].[Rifarticolo] = b.r AND [totali_articolo_ricevuta].[InLire] IS b.l AND [totali_articolo_ricevuta].[Anno_fattura] IS b.a
    AND b.na > 0 AND ([PrimoDiarticolo] IS NULL OR b.ma < [PrimoDiarticolo] COLLATE ITALIAN);
  UPDATE [totali_articolo_ricevuta] SET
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
          COUNT(v.[qtà]) AS nq, SUM(v.[qtà]) AS q, COUNT(v.[importoconiva]) AS ni, SUM(v.[importoconiva]) AS i,
          COUNT(v.[codice]) AS nc, MIN(v.[codice]) AS mc, MIN(v.[codice] COLLATE BINARY) AS bc,
          MAX(v.[codice] COLLATE BINARY) AS xc, COUNT(v.[articolo]) AS na, MIN(v.[articolo]) AS ma,
          MIN(v.[articolo] COLLATE BINARY) AS ba, MAX(v.[articolo] COLLATE BINARY) AS xa
        FROM [ricevuta_voci] v JOIN [ricevuta] h ON h.[id fattura] = v.[id fattura]
        WHERE v.[id fattura] = NEW.[id fattura] AND v.[rifarticolo] <> 0
        GROUP BY v.[rifarticolo], h.[inlire], h.[anno_fattura]) AS b
  WHERE [totali_articolo_ricevuta].[Rifarticolo] = b.r AND [totali_articolo_ricevuta].[InLire] IS b.l AND [totali_articolo_ricevuta].[Anno_fattura] IS b.a;
END;
