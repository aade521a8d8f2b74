#pragma once

#include "documents/frame/DocumentKind.h"
#include "documents/frame/LineRules.h"
#include "documents/frame/LineTarget.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QModelIndex>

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

    // Points the grid at the lines of the document on show, dropping a row being typed.
    void point();
    // The tab comes on show: the lines in the currency's columns, the buttons usable, the grid
    // locked for a closed document.
    void enter(bool closed);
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
