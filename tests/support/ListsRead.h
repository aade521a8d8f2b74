#pragma once

#include "platform/ui/ListReadAside.h"

#include <QObject>

// Whether every list of `window` read aside has its rows: none is reading.
inline bool listsRead(const QObject* window) {
    for (const ui::ListReadAside* list : window->findChildren<ui::ListReadAside*>())
        if (list->reading()) return false;
    return true;
}
