-- The customer statistics pick a year by the text of [anno] (as statclifat, statfatlire and
-- statfateuro show it): this index holds that text first, then the grouping of statclifat and
-- every column the three views read, so a year is one range of the index read in group order,
-- without touching the table.
CREATE INDEX [PagamentiClienti_anno_testo] ON [PagamentiClienti]
  (CAST([anno] AS TEXT) COLLATE ITALIAN, [id_paziente], [nominativo], [inlire], [anno], [tipo_documento],
   [Importo]);
