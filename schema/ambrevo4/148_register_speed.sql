-- The upcoming due dates (LeScadenze, LescadenzeFor) in their order: the earliest due date not yet
-- collected (paid) of every open payment, written exactly as the two views write it, then the party,
-- the newest document first and the order of entry. The list is read in this order without
-- sorting; the index holds every column the condition reads, so counting the list reads the index
-- alone.
CREATE INDEX [PagamentiClienti_prossima] ON [PagamentiClienti]
  (nullif(min(ifnull(CASE ifnull([incas1], 0) WHEN 0 THEN [scade1] END, '9999'),
                 ifnull(CASE ifnull([incas2], 0) WHEN 0 THEN [scade2] END, '9999'),
                 ifnull(CASE ifnull([incas3], 0) WHEN 0 THEN [scade3] END, '9999'),
                 ifnull(CASE ifnull([incas4], 0) WHEN 0 THEN [scade4] END, '9999')), '9999'),
   [nominativo], [data_documento] DESC, [id], [scade1], [scade2], [scade3], [scade4], [incas1], [incas2],
   [incas3], [incas4], [da riscuotere])
  WHERE [da riscuotere]>0;
CREATE INDEX [PagamentiFornitori_prossima] ON [PagamentiFornitori]
  (nullif(min(ifnull(CASE ifnull([pag1], 0) WHEN 0 THEN [data1] END, '9999'),
                 ifnull(CASE ifnull([pag2], 0) WHEN 0 THEN [data2] END, '9999'),
                 ifnull(CASE ifnull([pag3], 0) WHEN 0 THEN [data3] END, '9999'),
                 ifnull(CASE ifnull([pag4], 0) WHEN 0 THEN [data4] END, '9999')), '9999'),
   [Fornitore], [data] DESC, [id], [data1], [data2], [data3], [data4], [pag1], [pag2], [pag3], [pag4],
   [da pagare])
  WHERE [da pagare]>0;

-- The sales of each customer in a year (credit notes left out), one row per customer, name,
-- currency and year as the register groups them: the customer statistics show a year of it by
-- name or by amount without grouping the year's payments each time. Triggers on the register keep
-- it in step in the same transaction as every write: each write recomputes the groups of the rows
-- it touches from the register, read in the same order as the grouping below, so every row holds
-- exactly what grouping the register gives. An existing file gets it filled when it is created.
CREATE TABLE [CustomerYearSales] (
  [Id_paziente] INTEGER,
  [Nominativo] TEXT(50),
  [InLire] BOOLEAN,
  [anno] TEXT,
  [SommaDiImporto]
);
INSERT INTO [CustomerYearSales] ([Id_paziente], [Nominativo], [InLire], [anno], [SommaDiImporto])
  SELECT [id_paziente], [nominativo], [inlire], CAST([anno] AS TEXT), SUM([Importo]) FROM [PagamentiClienti]
  WHERE [tipo_documento] <> 'NC'
  GROUP BY CAST([anno] AS TEXT) COLLATE ITALIAN, [id_paziente], [nominativo], [inlire], [anno];
-- A year by amount, by amount in one currency, by name; a customer's groups for the triggers.
CREATE INDEX [CustomerYearSales_importo] ON [CustomerYearSales]
  ([anno], [SommaDiImporto] DESC, [Id_paziente], [Nominativo], [InLire]);
CREATE INDEX [CustomerYearSales_valuta] ON [CustomerYearSales]
  ([anno], [InLire], [SommaDiImporto] DESC, [Id_paziente], [Nominativo]);
CREATE INDEX [CustomerYearSales_nominativo] ON [CustomerYearSales] ([anno], [Nominativo], [Id_paziente], [InLire]);
CREATE INDEX [CustomerYearSales_cliente] ON [CustomerYearSales] ([Id_paziente], [anno]);

CREATE TRIGGER [PagamentiClienti_sales_insert] AFTER INSERT ON [PagamentiClienti] BEGIN
  DELETE FROM [CustomerYearSales] WHERE [Id_paziente] IS NEW.[id_paziente] AND [Nominativo] IS NEW.[nominativo]
    AND [InLire] IS NEW.[inlire] AND [anno] IS CAST(NEW.[anno] AS TEXT);
  INSERT INTO [CustomerYearSales] ([Id_paziente], [Nominativo], [InLire], [anno], [SommaDiImporto])
    SELECT [id_paziente], [nominativo], [inlire], CAST([anno] AS TEXT), SUM([Importo]) FROM [PagamentiClienti]
    WHERE CAST([anno] AS TEXT) COLLATE ITALIAN = CAST(NEW.[anno] AS TEXT) AND [id_paziente] IS NEW.[id_paziente]
      AND [nominativo] IS NEW.[nominativo] AND [inlire] IS NEW.[inlire] AND [tipo_documento] <> 'NC'
    GROUP BY [id_paziente], [nominativo], [inlire], [anno];
END;
CREATE TRIGGER [PagamentiClienti_sales_delete] AFTER DELETE ON [PagamentiClienti] BEGIN
  DELETE FROM [CustomerYearSales] WHERE [Id_paziente] IS OLD.[id_paziente] AND [Nominativo] IS OLD.[nominativo]
    AND [InLire] IS OLD.[inlire] AND [anno] IS CAST(OLD.[anno] AS TEXT);
  INSERT INTO [CustomerYearSales] ([Id_paziente], [Nominativo], [InLire], [anno], [SommaDiImporto])
    SELECT [id_paziente], [nominativo], [inlire], CAST([anno] AS TEXT), SUM([Importo]) FROM [PagamentiClienti]
    WHERE CAST([anno] AS TEXT) COLLATE ITALIAN = CAST(OLD.[anno] AS TEXT) AND [id_paziente] IS OLD.[id_paziente]
      AND [nominativo] IS OLD.[nominativo] AND [inlire] IS OLD.[inlire] AND [tipo_documento] <> 'NC'
    GROUP BY [id_paziente], [nominativo], [inlire], [anno];
END;
CREATE TRIGGER [PagamentiClienti_sales_update] AFTER UPDATE OF [id_paziente], [nominativo], [inlire], [anno],
  [tipo_documento], [Importo] ON [PagamentiClienti] BEGIN
  DELETE FROM [CustomerYearSales] WHERE [Id_paziente] IS OLD.[id_paziente] AND [Nominativo] IS OLD.[nominativo]
    AND [InLire] IS OLD.[inlire] AND [anno] IS CAST(OLD.[anno] AS TEXT);
  INSERT INTO [CustomerYearSales] ([Id_paziente], [Nominativo], [InLire], [anno], [SommaDiImporto])
    SELECT [id_paziente], [nominativo], [inlire], CAST([anno] AS TEXT), SUM([Importo]) FROM [PagamentiClienti]
    WHERE CAST([anno] AS TEXT) COLLATE ITALIAN = CAST(OLD.[anno] AS TEXT) AND [id_paziente] IS OLD.[id_paziente]
      AND [nominativo] IS OLD.[nominativo] AND [inlire] IS OLD.[inlire] AND [tipo_documento] <> 'NC'
    GROUP BY [id_paziente], [nominativo], [inlire], [anno];
  DELETE FROM [CustomerYearSales] WHERE [Id_paziente] IS NEW.[id_paziente] AND [Nominativo] IS NEW.[nominativo]
    AND [InLire] IS NEW.[inlire] AND [anno] IS CAST(NEW.[anno] AS TEXT);
  INSERT INTO [CustomerYearSales] ([Id_paziente], [Nominativo], [InLire], [anno], [SommaDiImporto])
    SELECT [id_paziente], [nominativo], [inlire], CAST([anno] AS TEXT), SUM([Importo]) FROM [PagamentiClienti]
    WHERE CAST([anno] AS TEXT) COLLATE ITALIAN = CAST(NEW.[anno] AS TEXT) AND [id_paziente] IS NEW.[id_paziente]
      AND [nominativo] IS NEW.[nominativo] AND [inlire] IS NEW.[inlire] AND [tipo_documento] <> 'NC'
    GROUP BY [id_paziente], [nominativo], [inlire], [anno];
END;

CREATE VIEW [statclifat] AS
  SELECT [Id_paziente], [Nominativo], [InLire], [anno], [SommaDiImporto] FROM [CustomerYearSales];
