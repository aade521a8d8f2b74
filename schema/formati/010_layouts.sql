-- Version of the layouts file.
CREATE TABLE [_formati] ([versione] TEXT(10));
INSERT INTO [_formati] ([versione]) VALUES ('4.1.4');
