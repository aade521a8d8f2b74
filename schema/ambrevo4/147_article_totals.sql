-- Sales per article, currency and year kept as the documents change, so that a year's statistics
-- read the totals instead of grouping every line. Credit notes and lines without an article count
-- nowhere, as in the statistics views.

-- While a row is here the totals are not kept: a purge deletes many documents at once and then
-- works out the totals of the years concerned afresh, in the same transaction.
CREATE TABLE [totali_articolo_sospesi] ([sospesi] INTEGER);
