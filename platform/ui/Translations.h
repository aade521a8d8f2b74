#pragma once

class QApplication;

namespace ui {

// Makes Qt's own texts Italian (message-box buttons "Sì"/"No"/"Annulla", the file, colour and print
// dialogs) by loading qtbase_it from Qt's translations folder. False when the file is missing.
bool installItalianTranslations(QApplication& app);

} // namespace ui
