-- The document lists of the customer and supplier cards: one party's documents, newest first or
-- from a date on, read through an index on the party and the date.
CREATE INDEX [fattura_cliente_data] ON [fattura] ([id_paziente], [data_fattura]);
CREATE INDEX [preventivi_cliente_data] ON [preventivi] ([id_paziente], [data_fattura]);
CREATE INDEX [ordcli_cliente_data] ON [ordcli] ([id_paziente], [data_fattura]);
CREATE INDEX [ddt_cliente_data] ON [ddt] ([id_paziente], [data_fattura]);
CREATE INDEX [ordifor_fornitore_data] ON [ordifor] ([id fornitore], [data_fattura]);
CREATE INDEX [PagamentiFornitori_fornitore_tipo] ON [PagamentiFornitori] ([id fornitore], [tipo_doc]);
