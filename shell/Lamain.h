#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <memory>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace db {
class Recordset;
}
namespace ui {
class ToolBar;
}

namespace shell {

class CommandRunner;
class ShortcutRouter;
class StatusPanel;
struct Command;

// The program's main window: the frame of every task window, with the menus and toolbar that reach
// every task, the status bar with the Euro rate, the date and the time, the frame colour the user
// chooses with a right click, the nine hidden company labels and the question asked before the
// program ends.
class Lamain : public QMainWindow {
    Q_OBJECT
public:
    explicit Lamain(db::DatabasePtr database, QWidget* parent = nullptr);
    ~Lamain() override;

    // The main window while it exists, else nullptr.
    static Lamain* instance();

    // Reads the settings, counters and company rows and checks the database version, opening the
    // upgrade window when it is not the current one. False when the program must end: the version was
    // not brought up to date.
    bool load();

    // Panel 4: the settings window shows the saved rate here.
    void setEuroPanelText(const QString& text);
    // Panels 5 and 6 back to the live date and time (after the date or clock dialog set them).
    void restoreLiveDate();
    void restoreLiveTime();
    // The text of the hidden label Label5(index), 0 to 8; "" for any other index.
    QString companyLabel(int index) const;

    QMdiArea* mdiArea() const { return m_area; }
    QColor frameColour() const;
    StatusPanel* panel(const QString& key) const;
    QAction* action(const QString& name) const { return m_actions.value(name); }
    ui::ToolBar* toolBar() const { return ordinati; }

    // Runs a menu item by name, as a click on it does.
    void runCommand(const QString& name);

    // Closes every child window without their own closing questions and ends the event loop with
    // `exitCode`; the main window closes without asking.
    void endProgram(int exitCode);

signals:
    void programEnded(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBarPanel();
    void buildStatusBar();
    void fillWindowMenu(QMenu* menu);
    void applyFrameColour(const QColor& colour);
    void chooseFrameColour();
    bool overEmptyBackground(const QPoint& viewportPos) const;
    bool upgradeDatabase();
    void refreshKeyPanels();
    void trigger(const Command& command);

    db::DatabasePtr m_db;
    std::unique_ptr<db::Recordset> m_data1;
    QMdiArea* m_area = nullptr;
    QWidget* SSPanel1 = nullptr;
    ui::ToolBar* ordinati = nullptr;
    QList<QLabel*> Label5;
    QList<StatusPanel*> m_panels;
    QTimer* Timer1 = nullptr;
    QTimer* m_clock = nullptr; // redraws the live panels and the key lights
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_windowList;
    std::unique_ptr<CommandRunner> m_runner;
    ShortcutRouter* m_router = nullptr;
    bool m_insert = false;
    bool m_ending = false;
};

} // namespace shell
