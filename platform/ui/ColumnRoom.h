#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <initializer_list>

class QTableView;
class QWidget;

namespace ui {

// What one column of a grid asks of the grid's width.
struct ColumnClaim {
    int own = 0;        // its own width; 0: the column is left as it is
    int ordinary = 0;   // the width its field's ordinary texts need; 0: none
    bool fills = false; // it takes the width the other columns leave
    // The narrowest it may be made when the grid is short of room for the filling column's ordinary
    // texts (its heading whole); 0: never narrower than its own width.
    int least = 0;
};

// Shares a grid's width out among its columns, again whenever the grid's room or the rows it shows
// change (the window resized, a scroll bar shown or gone, the grid shown, scrolled, rows read or
// changed): each column its own width, widened to the widest text of the rows on screen (measured as
// the grid's own delegate lays them out, in the grid's font), then the room left over given first to
// the columns narrower than their field's ordinary texts, up to those (the filling column first), and
// the rest to the filling column. Where the grid is too narrow for the filling column's ordinary texts,
// or for its columns at all, the widest of the columns that may be narrowed give up width first, down
// to a level common to them and never below their least nor below a text they show, until the filling
// column shows those texts; a grid narrower still takes width from the filling column too, down to its
// least and the texts it shows. No column is made narrower than a text it shows: where the grid has not
// the room for them all, it scrolls sideways. The claims are measured by the grid's owner when its
// columns change; a text seen on screen keeps its column's width until the rows are read anew.
class ColumnRoom : public QObject {
    Q_OBJECT
public:
    explicit ColumnRoom(QTableView* view);

    void setClaims(QList<ColumnClaim> claims); // and fits the columns to them
    void fit();
    // The columns' width when none is narrowed and each shows its field's ordinary texts and the texts
    // of the rows on screen.
    int wanted() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchModel();
    void measureShown();
    void fitLater();

    QTableView* m_view;
    QList<ColumnClaim> m_claims;
    QList<int> m_shown;           // each column's widest text seen on screen since the rows were read
    QObject* m_watched = nullptr; // the model whose changes are watched
    bool m_fitQueued = false;
    bool m_fitting = false; // its widths being set
    bool m_refit = false;   // the viewport resized meanwhile
};

// The width `window` asks for its grid to show every column as ColumnRoom::wanted() says, within the
// main window's work area (else the screen's), its frame included; 0 where the grid shares no room or
// is wide enough as it is. For a window's size hint, the width it opens at.
int widthForColumns(const QWidget* window, const QTableView* grid);
// A window's size hint `hint` widened to the widest that its grids ask (widthForColumns()).
QSize widenedForColumns(const QWidget* window, QSize hint, std::initializer_list<const QTableView*> grids);
// The width a grid needs, frame and vertical scroll bar included, for its columns to have what
// ColumnRoom::wanted() says; 0 where the grid shares no room. For a grid in a window of a fixed size.
int gridWidthForColumns(const QTableView* grid);

} // namespace ui
