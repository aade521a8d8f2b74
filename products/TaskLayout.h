#pragma once

#include <QSize>
#include <QString>

class QGroupBox;
class QHBoxLayout;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace ui {
class ToolBar;
}

// The frame every task window of the products subsystem is built in: the toolbar panel across the
// top and the read-only article list in a captioned frame below the window's own controls.
namespace products {

struct TaskLayout {
    QVBoxLayout* column = nullptr;  // the window's body, top to bottom
    ui::ToolBar* toolBar = nullptr; // the panel `SSPanel1`, already in the column
};
// Gives the window its caption, its column and its toolbar panel.
TaskLayout layOutTaskWindow(QWidget* window, const QString& caption);

// The read-only list `grid` in a frame with `caption`, at least `minimum` in size, added to `column`.
struct FramedGrid {
    QTableView* grid = nullptr;
    QGroupBox* frame = nullptr;
    QHBoxLayout* row = nullptr; // the frame's row in the column, for controls beside it
};
FramedGrid addFramedGrid(QWidget* window, QVBoxLayout* column, const QString& caption, QSize minimum,
                         const QString& objectName = QStringLiteral("grid"));

} // namespace products
