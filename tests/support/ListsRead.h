#pragma once

#include "platform/ui/ListReadAside.h"
#include "platform/ui/ValuesReadAside.h"

#include <QObject>

// Whether every list and every figure of `window` read aside has been read: none is reading.
inline bool listsRead(const QObject* window) {
    for (const ui::ListReadAside* list : window->findChildren<ui::ListReadAside*>())
        if (list->reading()) return false;
    for (const ui::ValuesReadAside* values : window->findChildren<ui::ValuesReadAside*>())
        if (values->reading()) return false;
    return true;
}
