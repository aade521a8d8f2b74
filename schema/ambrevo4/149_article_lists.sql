-- The articles by supplier and by category, then code, as their lists print them: the lists are read
-- in these indexes' order, their first page without sorting every article first.
CREATE INDEX [articoli_fornitore_codice] ON [articoli] ([fornitore], [codice]);
CREATE INDEX [articoli_categoria_codice] ON [articoli] ([categoria], [codice]);
