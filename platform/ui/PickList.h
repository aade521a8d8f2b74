#pragma once

#include <QComboBox>

namespace ui {

// A drop-down list from which a row is chosen only by the user's pick in the open list (a click on
// a row, or Enter on the row the user reached there: the open list makes no row current by itself),
// or by the owner's pick() of the row a text typed into the closed box found and the user took.
// A combo box also reports as an activation the box losing the focus with a text that names a row,
// the wheel, the arrow and paging keys on the closed box; here none of them chooses: the arrow keys
// open the list, the wheel and the paging keys are left to the window. Rows, model and view are the
// owner's; a view set later is watched as well.
class PickList : public QComboBox {
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);

    void showPopup() override;
    // Chooses a row as a pick in the open list does: for the text typed into the closed box and
    // taken there (ui::typeToFindWhileClosed). A row out of the list does nothing.
    void pick(int row);

signals:
    // The row the user picked in the open list.
    void rowPicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void watchView();

    bool m_picking = false; // the list is reporting a row the user picked
};

} // namespace ui
