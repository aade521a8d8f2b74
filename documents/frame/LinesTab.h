#pragma once

#include "documents/frame/DocumentKind.h"
#include "documents/frame/LineRules.h"
#include "documents/frame/LineTarget.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QModelIndex>
#include <QVariant>

class QToolButton;
class QVBoxLayout;
class QWidget;

namespace db {
class Recordset;
}
namespace ui {
class LinesGrid;
}

namespace docframe {

class DocumentStore;

// A cell of the lines grid that outlives a new reading of the lines: the document, the line (its id;
// null for the add-new row) and the column.
struct LineCell {
    qint64 document = -1;
    QVariant line;
    int column = -1;
};

// The lines tab: the grid of the document's stored lines under the kind's line rules, the line
// buttons, and what the frame's own line buttons do (by code, delete one, delete all, exemption);
// the other buttons open their line dialog on the target.
class LinesTab {
public:
    // `target`: the document on show, whose lines these are; `window`: the editor.
    LinesTab(const DocumentKind& kind, db::DatabasePtr db, const DocumentStore& store, LineTarget& target,
             QWidget* window);

    // Builds the buttons and the grid into the page; returns its column for what goes below.
    QVBoxLayout* build(QWidget* page);
    ui::LinesGrid* grid() const { return m_grid; }
    db::Recordset* records() const { return m_data2; }

    // The grid's current cell; none when there is no current cell.
    LineCell cell() const;

    // Points the grid at the lines of the document on show, dropping a row being typed.
    void point();
    // The tab comes on show: the lines in the currency's columns, the buttons usable, the grid
    // locked for a closed document; the cursor on `back` when it is a cell of the document on show.
    void enter(bool closed, const LineCell& back = {});
    // The line buttons are usable exactly while the tab is on show; the exemption button only for an
    // exempt document.
    void applyButtons(bool onShow);
    void showButton(LineButton button, bool visible);
    QToolButton* button(LineButton button) const { return m_buttons.value(int(button)); }
    // A line button: the grid's pending row is stored first.
    void run(LineButton button);

private:
    void addByCode();
    void addExemptionLines();
    void deleteLine();
    void deleteAllLines();
    void appendOrRefuse(const QList<NewLine>& lines);
    void backToLines(int storedBefore, const QModelIndex& where);
    int rowOf(const LineCell& cell) const; // -1 when the cell is not among the lines shown

    const DocumentKind& m_kind;
    db::DatabasePtr m_db;
    const DocumentStore& m_store;
    LineTarget& m_target;
    QWidget* m_window;
    LineRules m_rules;
    db::Recordset* m_data2 = nullptr; // lines of the document on show
    ui::LinesGrid* m_grid = nullptr;
    QWidget* m_panel2 = nullptr;
    QHash<int, QToolButton*> m_buttons;
};

} // namespace docframe
