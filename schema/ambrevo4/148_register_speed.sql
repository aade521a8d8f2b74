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
