-- Print layouts of the documents; their tables are added with the layout editor.
CREATE TABLE [_formati] ([versione] TEXT(10));
INSERT INTO [_formati] ([versione]) VALUES ('4.1.4');
