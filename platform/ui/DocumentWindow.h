#pragma once

#include <QString>

namespace ui {

// A window that shows one stored document by its id: the document editors are such windows. Other
// subsystems (the cards' document lists) open an editor by its registered class name and hand it
// the id, without knowing the editor's class.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    // Shows the stored document with that id, its year loaded. False when nothing changed: no
    // such document, or the user kept a document being entered.
    virtual bool showDocument(qint64 id) = 0;
};

// Opens (or brings to the front) the registered window `className` and shows the document there.
// False when the name is not a registered document window or the window did not show it.
bool showDocumentIn(const QString& className, qint64 id);

} // namespace ui
