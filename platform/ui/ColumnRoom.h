#pragma once

#include <QList>
#include <QObject>

class QTableView;

namespace ui {

// What one column of a grid asks of the grid's width.
struct ColumnClaim {
    int own = 0;        // its own width; 0: the column is left as it is
    int ordinary = 0;   // the width its field's ordinary texts need; 0: none
    bool fills = false; // it takes the width the other columns leave
};

// Shares a grid's width out among its columns, again whenever the grid's room changes (the window
// resized, a scroll bar shown or gone): each column its own width, then the room left over given first
// to the columns narrower than their field's ordinary texts, up to those, and the rest to the filling
// column. The claims are measured by the grid's owner when its columns or rows change; fitting only
// shares them out.
class ColumnRoom : public QObject {
public:
    explicit ColumnRoom(QTableView* view);

    void setClaims(QList<ColumnClaim> claims); // and fits the columns to them
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_view;
    QList<ColumnClaim> m_claims;
};

} // namespace ui
