-- Statistics over the customer payments register. Credit notes ("NC") count in none of them, so the
-- customer list, the yearly totals and the monthly turnover agree with each other.
-- The yearly totals of the customer list are picked by the text of their year and grouped by that
-- text, so one year is one range of the index that holds it first (146_statistics_indexes.sql);
-- grouped by [anno] itself, the planner would rather read every year in the order of [anno].
CREATE VIEW [statclifat] AS
  SELECT [id_paziente] AS [Id_paziente], [nominativo] AS [Nominativo], [inlire] AS [InLire],
         CAST([anno] AS TEXT) AS [anno], SUM([Importo]) AS [SommaDiImporto]
  FROM [PagamentiClienti] WHERE [tipo_documento] <> 'NC'
  GROUP BY [id_paziente], [nominativo], [inlire], [anno];

CREATE VIEW [statfatlire] AS
  SELECT CAST([anno] AS TEXT) AS [anno], SUM([Importo]) AS [Sommadiimporto]
  FROM [PagamentiClienti] WHERE [tipo_documento] <> 'NC' AND [inlire] <> 0
  GROUP BY CAST([anno] AS TEXT);

CREATE VIEW [statfateuro] AS
  SELECT CAST([anno] AS TEXT) AS [anno], SUM([Importo]) AS [Sommadiimporto]
  FROM [PagamentiClienti] WHERE [tipo_documento] <> 'NC' AND [inlire] = 0
  GROUP BY CAST([anno] AS TEXT);

CREATE VIEW [query2] AS
  SELECT CAST([anno] AS TEXT) AS [anno], [inlire], SUM([Importo]) AS [sommadiimporto]
  FROM [PagamentiClienti] WHERE [tipo_documento] <> 'NC'
  GROUP BY [anno], [inlire];

CREATE INDEX [PagamentiClienti_anno] ON [PagamentiClienti] ([anno], [inlire]);

-- Sales per article and year from the invoice lines (credit notes left out). Lines without an
-- article make no row.
CREATE VIEW [PerProdottoFat] AS
  SELECT v.[rifarticolo] AS [Rifarticolo], MIN(v.[codice]) AS [PrimoDicodice],
         MIN(v.[articolo]) AS [PrimoDiarticolo], SUM(v.[qtà]) AS [SommaDiqtà],
         SUM(v.[importo]) AS [SommaDiimporto], f.[inlire] AS [InLire], f.[anno_fattura] AS [Anno_fattura]
  FROM [fattura_voci] v JOIN [fattura] f ON f.[id fattura] = v.[id fattura]
  WHERE v.[rifarticolo] IS NOT NULL AND v.[rifarticolo] <> 0
    AND IFNULL(f.[tipofattura], '') <> 'Nota di Credito'
  GROUP BY v.[rifarticolo], f.[inlire], f.[anno_fattura];

-- Sales per article and year from the receipt lines, amounts with VAT. Lines without an article
-- make no row.
CREATE VIEW [PerProdottoric] AS
  SELECT v.[rifarticolo] AS [Rifarticolo], MIN(v.[codice]) AS [PrimoDicodice],
         MIN(v.[articolo]) AS [PrimoDiarticolo], SUM(v.[qtà]) AS [SommaDiqtà],
         SUM(v.[importoconiva]) AS [SommaDiimporto], r.[inlire] AS [InLire], r.[anno_fattura] AS [Anno_fattura]
  FROM [ricevuta_voci] v JOIN [ricevuta] r ON r.[id fattura] = v.[id fattura]
  WHERE v.[rifarticolo] IS NOT NULL AND v.[rifarticolo] <> 0
  GROUP BY v.[rifarticolo], r.[inlire], r.[anno_fattura];

-- The purge deletes by these dates.
CREATE INDEX [Primanota_data_doc] ON [Primanota] ([data doc]);
CREATE INDEX [movimenti_data] ON [movimenti] ([data]);
CREATE INDEX [bollette_data] ON [bollette] ([data]);
