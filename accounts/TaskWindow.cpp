/*
 * Gives the derived task windows a common frame around one record set, m_data1. The constructor
 * makes the database handle, record set, report control and an empty column layout; a derived
 * constructor then calls addToolBar and addGrid and sets the source. Clicks and activation come
 * back to the derived class through the virtual command and activated. Reading, deleting and
 * gridText all work on m_data1 and its current row.
 */
#include "accounts/TaskWindow.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/AmountsModel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/MainList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Fixed border, no minimise or maximise button.
constexpr Qt::WindowFlags FrameFlags =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

TaskWindow::TaskWindow(const QString& caption, QWidget* parent) : QWidget(parent) {
    setWindowTitle(caption);
    setWindowFlags(windowFlags() | FrameFlags);
    m_db = db::Database::open(schema::kAmbrevoFile);
    m_data1 = new db::Recordset(m_db, this);
    m_cri = new report::ReportControl(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(6);
    // The lambda makes a virtual call when the event comes, so a derived window's own activated
    // runs.
    ui::onActivated(this, [this] { activated(); });
}

// Two passes keep the given order within each side. Buttons 0, 1 and 2 with 2 right-aligned give
// 0, 1, the stretch, then 2.
void TaskWindow::addToolBar(const QList<ToolButton>& buttons, const QList<int>& rightAligned) {
    m_toolBar = new ui::ToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("SSPanel1"));
    for (const ToolButton& b : buttons) {
        if (rightAligned.contains(b.index)) continue;
        m_toolBar->addButton(b.index, ui::icon(QString::fromLatin1(b.icon)), QString::fromUtf8(b.tooltip));
    }
    m_toolBar->addStretch();
    for (const ToolButton& b : buttons) {
        if (!rightAligned.contains(b.index)) continue;
        m_toolBar->addButton(b.index, ui::icon(QString::fromLatin1(b.icon)), QString::fromUtf8(b.tooltip));
    }
    connect(m_toolBar, &ui::ToolBar::clicked, this, [this](int index) { command(index); });
    // Inserted at position 0, so the toolbar is on top even if the window added other widgets
    // first.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_toolBar);
}

// Sets m_grid and m_model but adds the grid to no layout; the caller does that. currencyField has
// an effect only when amountFields is not empty.
QTableView* TaskWindow::addGrid(QList<ui::GridColumn> columns, const QString& objectName,
                                QStringList amountFields, QString currencyField) {
    m_grid = new QTableView(this);
    m_grid->setObjectName(objectName);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    if (amountFields.isEmpty())
        m_model = new ui::RecordsetModel(m_data1, columns, this);
    else
        m_model = new ui::AmountsModel(m_data1, columns, amountFields, currencyField, this);
    ui::bindGrid(m_grid, m_model);
    ui::makeMainList(m_grid);
    return m_grid;
}

bool TaskWindow::hasRows() const {
    // isOpen is tested first, so a closed record set is not asked for its count.
    return m_data1->isOpen() && m_data1->recordCount() > 0;
}

void TaskWindow::readList(const QString& source, const QVariantList& params, std::function<void()> then) {
    ui::ListReadAside::of(m_data1)->open(source, params, std::move(then));
}

void TaskWindow::refreshList() {
    ui::ListReadAside::of(m_data1)->refresh();
}

bool TaskWindow::listReading() const {
    return ui::ListReadAside::of(m_data1)->reading();
}

// False also means that the deletion failed, after the error has been shown.
bool TaskWindow::deleteCurrent(const QString& question) {
    if (!hasRows() || !m_data1->hasCurrent()) return false;
    if (!ui::Messages::ask(question)) return false;
    try {
        m_data1->deleteRow();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        // The list is read again after a failure too, so that the grid shows what the database
        // holds.
        refreshList();
        return false;
    }
    refreshList();
    return true;
}

// A preview takes only the formula; askFirst and setUpAfterAnswer count for printing alone.
void TaskWindow::runReport(bool preview, const QString& formula, bool askFirst, bool setUpAfterAnswer) {
    if (preview)
        report::preview(*m_cri, {.formula = formula});
    else
        report::print(*m_cri, {.formula = formula,
                               .ask = askFirst,
                               .closePreview = true,
                               .setUpAfterAnswer = setUpAfterAnswer});
}

QString TaskWindow::gridText(int column) const {
    if (!m_data1->hasCurrent()) return {};
    // The record set's position serves as the model row, so the grid must keep the record set's
    // order. addGrid must have run before this.
    return m_model->data(m_model->index(m_data1->absolutePosition(), column)).toString();
}

void TaskWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again after hiding, and the setup is for the first one. The flag is set
    // before sub->show() so that a nested show event stops here.
    if (m_shown) return;
    m_shown = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setWindowFlags(Qt::SubWindow | FrameFlags);
        // setWindowFlags hides a widget, so the subwindow has to be shown again.
        sub->show();
    }
    // Waits for the event loop, when this show has finished. With this as context, the call is
    // dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [] { ui::Windows::cascade(); });
}

void TaskWindow::closeEvent(QCloseEvent* event) {
    // Closes the preview if one is open, without asking which window opened it.
    report::Form2::closeIfOpen();
    event->accept();
}

} // namespace accounts
