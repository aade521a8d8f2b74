#pragma once

#include <QStyledItemDelegate>

namespace ui {

// Draws a grid's cells as the program's fields show their texts: each text in its own direction (a
// text that begins in a right-to-left script reads right to left, its column's alignment mirrored, as
// in a line edit), whatever the grid's layout direction. Every grid of the program draws through it.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace ui
