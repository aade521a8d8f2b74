/*
 * Builds the common frame of the task windows: a tool bar on top and framed tables below it in one
 * column. layOutTaskWindow comes first, since addFramedGrid needs the column it creates. The
 * returned parts let the caller add its own buttons and controls.
 */
#include "products/TaskLayout.h"

#include "platform/ui/MainList.h"
#include "platform/ui/ToolBar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace products {

namespace {
// This name marks the frames already in a window, which is how addFramedGrid recognises the first
// one.
const QString FramedGridName = QStringLiteral("framedGrid");
}

TaskLayout layOutTaskWindow(QWidget* window, const QString& caption) {
    window->setWindowTitle(caption);
    TaskLayout parts;
    parts.column = new QVBoxLayout(window);
    parts.column->setContentsMargins(0, 0, 0, 6);
    parts.toolBar = new ui::ToolBar(window);
    parts.toolBar->setObjectName(QStringLiteral("SSPanel1"));
    parts.column->addWidget(parts.toolBar);
    return parts;
}

FramedGrid addFramedGrid(QWidget* window, QVBoxLayout* column, const QString& caption, QSize minimum,
                         const QString& objectName) {
    FramedGrid parts;
    parts.grid = new QTableView(window);
    parts.grid->setObjectName(objectName);
    parts.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parts.grid->setTabKeyNavigation(false); // Tab leaves the list for the next control
    // The window's first list is its main one, where the keys are when it opens.
    if (!window->findChild<QGroupBox*>(FramedGridName, Qt::FindDirectChildrenOnly))
        ui::makeMainList(parts.grid);
    parts.grid->setMinimumSize(minimum);
    // The frame is created and named only after the search for an earlier one; otherwise the
    // search would find this frame and no list would become the main one.
    parts.frame = new QGroupBox(caption, window);
    parts.frame->setObjectName(FramedGridName);
    auto* inside = new QVBoxLayout(parts.frame);
    inside->addWidget(parts.grid);
    // The row is returned with the other parts, so a window can place further controls beside the
    // frame.
    parts.row = new QHBoxLayout;
    parts.row->setContentsMargins(8, 0, 8, 0);
    parts.row->addWidget(parts.frame, 1);
    column->addLayout(parts.row, 1);
    return parts;
}

} // namespace products
