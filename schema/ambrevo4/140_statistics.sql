-- Statistics over the customer payments register. Credit notes ("NC") count in none of them, so the
-- customer list, the yearly totals and the monthly turnover agree with each other.
-- statclifat, the sales of each customer in a year, reads the table kept beside the register
-- (148_register_speed.sql).

CREATE VIEW [statfatlire] AS
  SELECT CAST([anno] AS TEXT) AS [anno], SUM([Importo]) AS [Sommadiimporto]
  FROM [PagamentiClienti] WHERE [tipo_documento] <> 'NC' AND [inlire] <> 0
  GROUP BY [anno];

CREATE VIEW [statfateuro] AS
  SELECT CAST([anno] AS TEXT) AS [anno], SUM([Importo]) AS [Sommadiimporto]
  FROM [PagamentiClienti] WHERE [tipo_documento] <> 'NC' AND [inlire] = 0
  GROUP BY [anno];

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
