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
