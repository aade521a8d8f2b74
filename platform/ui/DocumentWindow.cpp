/*
 * Opens a modeless window by its registered name and reaches its DocumentWindow side by
 * dynamic_cast, null for other windows.
 */
#include "platform/ui/DocumentWindow.h"

#include "platform/ui/Windows.h"

#include <QWidget>

namespace ui {

bool showDocumentIn(const QString& className, qint64 id) {
    if (Windows::opening(className) != Opening::Modeless) return false;
    auto* window = dynamic_cast<DocumentWindow*>(Windows::openByName(className));
    return window && window->showDocument(id);
}

} // namespace ui
