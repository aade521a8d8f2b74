/*
 * Builds the main window and joins its menus, toolbar and status bar to one command runner. Menu
 * actions, toolbar buttons and calls by name all end in trigger, while clicks on the status panels
 * go to the runner by panel key. The constructor only builds the frame; load then fills it from
 * the database, starts the timers and decides whether the program may go on. One recordset is
 * shared by the startup reading, the version check, the colour saving and the runner, so whoever
 * uses it must choose its table first. Ending goes through endProgram, whose flag silences the
 * closing question.
 */
#include "Lamain.h"

#include "CommandRunner.h"
#include "Commands.h"
#include "ShortcutRouter.h"
#include "StartupRecords.h"
#include "StatusPanel.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/report/ReceiptPrint.h"
#include "platform/system/KeyboardState.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/BgrColour.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WarmUp.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

Lamain* s_instance = nullptr;

constexpr int kLabelCount = 9;
constexpr int kTimer1Interval = 60'000;

// The toolbar picture: the desktop theme's icon, or a standard picture of the style where the
// desktop has no theme.
QIcon toolbarIcon(const Command& command) {
    // Keyed by toolbar index. An index with no entry, such as 13, gets the plain file picture
    // through the default given to value() below.
    static const QHash<int, QStyle::StandardPixmap> fallback{
        {0, QStyle::SP_DirHomeIcon},
        {1, QStyle::SP_FileDialogInfoView},
        {2, QStyle::SP_DriveNetIcon},
        {3, QStyle::SP_DriveHDIcon},
        {4, QStyle::SP_ArrowUp},
        {5, QStyle::SP_ArrowDown},
        {6, QStyle::SP_ArrowUp},
        {7, QStyle::SP_FileDialogListView},
        {8, QStyle::SP_FileDialogDetailedView},
        {9, QStyle::SP_MessageBoxInformation},
        {10, QStyle::SP_FileLinkIcon},
        {11, QStyle::SP_FileIcon},
        {12, QStyle::SP_FileDialogContentsView},
        {14, QStyle::SP_FileDialogNewFolder},
        {15, QStyle::SP_ArrowRight},
        {16, QStyle::SP_ArrowLeft},
        {17, QStyle::SP_DirOpenIcon},
        {18, QStyle::SP_ComputerIcon},
        {19, QStyle::SP_BrowserReload},
        {20, QStyle::SP_TitleBarNormalButton},
        {21, QStyle::SP_DialogCloseButton},
        {22, QStyle::SP_DirIcon},
    };
    // The standard picture is made only when the theme has none: making one decodes all its sizes.
    return ui::themeIconOr(command.icon, [&] {
        // The exit command prefers the program's own "exit" picture; the style's standard picture
        // is used for it only when that one is null.
        QIcon standard = command.kind == CommandKind::Exit ? ui::icon(QStringLiteral("exit")) : QIcon();
        if (standard.isNull())
            standard =
                QApplication::style()->standardIcon(fallback.value(command.toolbar, QStyle::SP_FileIcon));
        return standard;
    });
}

} // namespace

// The order of construction matters. The MDI area must exist before it is handed to ui::Windows,
// the router before buildMenus adds shortcuts to it, and the toolbar panel before the central
// layout takes it in. The recordset is built from m_db, which is declared ahead of it and so is
// already filled when m_data1 is initialised.
Lamain::Lamain(db::DatabasePtr database, QWidget* parent)
    : QMainWindow(parent), m_db(std::move(database)), m_data1(std::make_unique<db::Recordset>(m_db)) {
    s_instance = this;
    setObjectName(QStringLiteral("Lamain"));
    setWindowTitle(QStringLiteral("Zelto Ambrevo Lindro 2"));
    setWindowIcon(ui::programIcon());

    m_area = new QMdiArea;
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Closing a child window activates the one used before it, not the first one opened.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    ui::Windows::setMainWindow(this);
    ui::Windows::setMdiArea(m_area);

    m_runner = std::make_unique<CommandRunner>(this, *m_data1);
    m_router = new ShortcutRouter(this);

    buildMenus();
    buildToolBarPanel();
    buildStatusBar();

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(SSPanel1);
    column->addWidget(m_area, 1);
    setCentralWidget(central);

    applyFrameColour(ui::colourFromBgr(kDefaultFrameColour));
    m_area->viewport()->installEventFilter(this);
    // Key events go to whichever widget has the focus, so the Insert flag needs a filter on the
    // whole application; eventFilter itself picks out the mouse presses meant for the viewport.
    qApp->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimer1Interval);
    // Once a minute both panels are put back to live, so a date or time held fixed in them does
    // not stay for longer than that.
    connect(Timer1, &QTimer::timeout, this, [this] {
        restoreLiveTime();
        restoreLiveDate();
    });
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] {
        for (StatusPanel* p : std::as_const(m_panels))
            p->refresh();
        refreshKeyPanels();
    });

    resize(1024, 700);
    // The first opening of any window then finds the toolbar pictures and the hourglass made.
    ui::warmUpWhenShown(this);
}

Lamain::~Lamain() {
    // The application object may already be gone when the window is destroyed.
    if (qApp) qApp->removeEventFilter(this);
    // A later main window may have taken over the pointer, so it is cleared only while it still
    // points here.
    if (s_instance == this) s_instance = nullptr;
}

Lamain* Lamain::instance() {
    return s_instance;
}

// Creates the menus first and files them by object name, then walks the command table and puts
// each entry in the menu it names. The table order is therefore the order within a menu. A command
// must name an existing menu, because the pointer found is used without a check.
void Lamain::buildMenus() {
    QHash<QString, QMenu*> menuByName;
    for (const Menu& m : menus()) {
        QMenu* menu = menuBar()->addMenu(m.caption);
        menu->setObjectName(m.name);
        menuByName.insert(m.name, menu);
    }
    for (const Command& c : commands()) {
        QMenu* menu = menuByName.value(c.menu);
        if (c.kind == CommandKind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(c.caption);
        action->setObjectName(c.name);
        if (!c.shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(c.shortcut, QKeySequence::PortableText));
            // Shortcuts are also given to the router, which catches the key before the focused
            // field can use it.
            m_router->add(action);
        }
        // The handler keeps a pointer into the command table, so the entries must stay in place
        // for as long as the menu actions live.
        const Command* command = &c;
        connect(action, &QAction::triggered, this, [this, command] { trigger(*command); });
        m_actions.insert(c.name, action);
    }
    QMenu* windows = menuByName.value(QStringLiteral("fines"));
    connect(windows, &QMenu::aboutToShow, this, [this, windows] { fillWindowMenu(windows); });
}

// Rebuilds the list of open windows each time the menu is about to show. Only the entries added
// last time are deleted, so the fixed commands above them stay. Hidden windows are left out, and
// with none to show not even the separator is added.
void Lamain::fillWindowMenu(QMenu* menu) {
    qDeleteAll(m_windowList);
    m_windowList.clear();
    const QList<QMdiSubWindow*> open = m_area->subWindowList(QMdiArea::CreationOrder);
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : open) {
        if (!sub->isHidden()) shown << sub;
    }
    if (shown.isEmpty()) return;
    m_windowList << menu->addSeparator();
    int number = 0;
    for (QMdiSubWindow* sub : shown) {
        ++number;
        const QString title =
            sub->windowTitle().isEmpty() ? sub->widget()->windowTitle() : sub->windowTitle();
        // The first nine windows get their digit as access key: the third gives "&3 title", the
        // twelfth "12 title". The title is inserted last, so a percent sign followed by a digit
        // inside it is not taken for a placeholder.
        QAction* entry = menu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                                     : QStringLiteral("%1 %2").arg(number).arg(title));
        entry->setCheckable(true);
        entry->setChecked(sub == m_area->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, sub] {
            // Activating a minimised window would leave it minimised, so it is restored first.
            if (sub->isMinimized()) sub->showNormal();
            m_area->setActiveSubWindow(sub);
        });
        m_windowList << entry;
    }
}

// Adds the buttons group by group with a separator between groups, none before the first. Each
// index in the groups must belong to a command, because its icon and tooltip are read without a
// check; the same index comes back with a click and finds the command again.
void Lamain::buildToolBarPanel() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1 = panel;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 1, 2, 1);

    ordinati = new ui::ToolBar(panel);
    ordinati->setObjectName(QStringLiteral("ordinati"));
    const QList<QList<int>>& groups = toolbarGroups();
    for (int g = 0; g < groups.size(); ++g) {
        if (g > 0) ordinati->addSeparator();
        for (int index : groups[g]) {
            const Command* c = toolbarCommand(index);
            ordinati->addButton(index, toolbarIcon(*c), c->tooltip);
        }
    }
    ordinati->addStretch();
    row->addWidget(ordinati, 1);
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) {
        if (const Command* c = toolbarCommand(index)) trigger(*c);
    });

    // The company's data, kept out of sight for the receipt printing.
    for (int i = 0; i < kLabelCount; ++i) {
        auto* label = new QLabel(panel);
        label->setObjectName(QStringLiteral("Label5_%1").arg(i));
        label->hide();
        Label5 << label;
    }
}

void Lamain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Stabar"));
    bar->setSizeGripEnabled(false);
    struct PanelDef {
        StatusPanel::Kind kind;
        const char* key;
        const char* tooltip;
        int width;
    };
    // The order here is the order on the bar from left to right. The key does double duty: panel()
    // finds a panel by it, and a click passes it to the runner.
    const PanelDef defs[] = {
        {StatusPanel::Kind::CapsLock, "maiuscole", "", 120},
        {StatusPanel::Kind::NumLock, "numerico", "", 67},
        {StatusPanel::Kind::Insert, "inserimento", "", 67},
        {StatusPanel::Kind::Text, "euroval", "Valore attuale dell'Euro", 120},
        {StatusPanel::Kind::Date, "ladata", "Permette di modificare la data", 127},
        {StatusPanel::Kind::Time, "iltime", "Permette di modificare l'ora", 96},
    };
    for (const PanelDef& def : defs) {
        auto* panel = new StatusPanel(def.kind, QString::fromLatin1(def.key), bar);
        panel->setToolTip(QString::fromUtf8(def.tooltip));
        panel->setMinimumWidth(def.width);
        connect(panel, &StatusPanel::clicked, this, [this](const QString& key) { m_runner->runPanel(key); });
        bar->addWidget(panel);
        m_panels << panel;
    }
    refreshKeyPanels();
}

// Gives nullptr for an unknown key; the callers in this class test for it.
StatusPanel* Lamain::panel(const QString& key) const {
    for (StatusPanel* p : m_panels) {
        if (p->key() == key) return p;
    }
    return nullptr;
}

// Copies the startup records into the panels, the Euro rate and the frame, and checks the version
// last, so the frame already shows its data if the upgrade window has to open. The timers start
// here and not in the constructor, after the panels have been filled.
bool Lamain::load() {
    const StartupRecords records = StartupRecords::read(*m_data1);
    setEuroPanelText(records.euroText);
    Modulo1::valoreeuro = records.euroRate;
    restoreLiveDate();
    restoreLiveTime();
    applyFrameColour(records.frameColour);
    QStringList labels;
    for (int i = 0; i < kLabelCount; ++i) {
        // A missing company label reads as empty text, so the list passed on has kLabelCount
        // entries whatever was read.
        Label5[i]->setText(records.companyLabels.value(i));
        labels << Label5[i]->text();
    }
    // The receipt printing reads the company's data as the labels hold them.
    report::setCompanyLabels(labels);
    Timer1->start();
    m_clock->start();

    if (checkVersion(*m_data1) != VersionState::Outdated) return true;
    return upgradeDatabase();
}

// Without a registered upgrade window the user is told why the program closes. Otherwise the
// version is read again once openByName returns, so the result rests on the state of the database
// and not on how the window was left.
bool Lamain::upgradeDatabase() {
    const QString upgrade = QStringLiteral("aggiorna");
    if (!ui::Windows::isRegistered(upgrade)) {
        ui::Messages::refuse(QStringLiteral("L'archivio ambrevo4.mdb non è alla versione %1 e non può essere "
                                            "aggiornato da questo programma.\nIl programma verrà chiuso.")
                                 .arg(kCurrentVersion));
        return false;
    }
    ui::Windows::openByName(upgrade);
    return checkVersion(*m_data1) != VersionState::Outdated;
}

void Lamain::setEuroPanelText(const QString& text) {
    if (StatusPanel* p = panel(QStringLiteral("euroval"))) p->setFixedText(text);
}

void Lamain::restoreLiveDate() {
    if (StatusPanel* p = panel(QStringLiteral("ladata"))) p->setLive();
}

void Lamain::restoreLiveTime() {
    if (StatusPanel* p = panel(QStringLiteral("iltime"))) p->setLive();
}

QString Lamain::companyLabel(int index) const {
    if (index < 0 || index >= Label5.size()) return {};
    return Label5[index]->text();
}

void Lamain::refreshKeyPanels() {
    if (StatusPanel* p = panel(QStringLiteral("maiuscole"))) p->setKeyState(sys::KeyboardState::capsLock());
    if (StatusPanel* p = panel(QStringLiteral("numerico"))) p->setKeyState(sys::KeyboardState::numLock());
    // Insert is not read from the keyboard: the flag starts as false and is turned over by
    // eventFilter at each press.
    if (StatusPanel* p = panel(QStringLiteral("inserimento"))) p->setKeyState(m_insert);
}

// The background brush of the MDI area is the only place the current colour is kept.
QColor Lamain::frameColour() const {
    return m_area->background().color();
}

void Lamain::applyFrameColour(const QColor& colour) {
    m_area->setBackground(QBrush(colour));
}

// Shows the chosen colour first and then saves it. If saving fails, the user sees the database's
// message and the new colour stays on screen, though it has not been stored.
void Lamain::chooseFrameColour() {
    const QColor chosen = ui::CommonDialogs::colour(this, frameColour());
    // Cancel gives no colour; black is the dialog's "nothing chosen" and is never applied.
    if (!chosen.isValid() || ui::bgrFromColour(chosen) == 0) return;
    applyFrameColour(chosen);
    try {
        m_data1->setRecordSource(QStringLiteral("Numerazioni"));
        m_data1->refresh();
        // The colour goes into the current row of the table; an empty table gets a new row
        // instead.
        db::RowEdit row(*m_data1, m_data1->hasCurrent() ? db::RowEdit::Kind::Edit : db::RowEdit::Kind::AddNew);
        row->setField(QStringLiteral("colore"), ui::bgrFromColour(chosen));
        row.commit();
    } catch (const db::DbError& e) {
        ui::Messages::refuse(e.text());
    }
}

// Subwindow geometry is relative to the viewport, the same coordinates as the mouse position, so
// no mapping is needed.
bool Lamain::overEmptyBackground(const QPoint& viewportPos) const {
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (sub->isVisible() && sub->geometry().contains(viewportPos)) return false;
    }
    return true;
}

// A name with no command behind it does nothing.
void Lamain::runCommand(const QString& name) {
    if (const Command* c = command(name)) trigger(*c);
}

void Lamain::trigger(const Command& command) {
    m_runner->run(command);
}

// Only a right click on the bare background is consumed. Key events are merely observed and go on
// to their widget, so typing is not affected.
bool Lamain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && overEmptyBackground(mouse->position().toPoint())) {
            chooseFrameColour();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key press passes the filter once for each widget it propagates through: count it once.
        if (key->key() == Qt::Key_Insert && !key->isAutoRepeat() && watched == QApplication::focusWidget()) {
            m_insert = !m_insert;
            refreshKeyPanels();
        }
    } else if (event->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // The lamps are refreshed at once on release; a change made while another program has the
        // keyboard is picked up by the one-second timer.
        if (k == Qt::Key_CapsLock || k == Qt::Key_NumLock) refreshKeyPanels();
    }
    return false;
}

// Asks before closing, unless endProgram has already started the ending. Refusing leaves the
// window and its child windows untouched.
void Lamain::closeEvent(QCloseEvent* event) {
    if (m_ending) {
        event->accept();
        return;
    }
    if (!ui::Messages::ask(QStringLiteral("Confermi l'abbandono dell'applicazione ?"))) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram(0);
}

// The flag is set before close() is called, so closeEvent accepts without asking. deleteLater
// keeps the child windows alive until control is back in the event loop, which lets code still
// running inside one of them call this.
void Lamain::endProgram(int exitCode) {
    m_ending = true;
    // Child windows go without their closing events: their own questions cannot keep the program.
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        sub->hide();
        sub->deleteLater();
    }
    if (isVisible()) close();
    // Listeners get the exit code before the event loop is told to stop.
    emit programEnded(exitCode);
    QCoreApplication::exit(exitCode);
}

} // namespace shell
