-- The customer statistics pick a year by the text of [anno] (as statclifat, statfatlire and
-- statfateuro show it): this index holds that text first, then the grouping of statclifat and
-- every column the three views read, so a year is one range of the index read in group order,
-- without touching the table.
CREATE INDEX [PagamentiClienti_anno_testo] ON [PagamentiClienti]
  (CAST([anno] AS TEXT) COLLATE ITALIAN, [id_paziente], [nominativo], [inlire], [anno], [tipo_documento],
   [Importo]);
-- The turnover of a year (Statfatt) sums the months by date and the year's total by [anno], in one
-- currency: one index for each way in, each holding every column the sums read.
CREATE INDEX [PagamentiClienti_valuta_data] ON [PagamentiClienti]
  ([inlire], [data_documento], [anno], [tipo_documento], [Importo]);
CREATE INDEX [PagamentiClienti_anno_data] ON [PagamentiClienti]
  ([anno], [inlire], [data_documento], [tipo_documento], [Importo]);
