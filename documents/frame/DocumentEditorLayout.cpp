/*
 * Builds the widgets of an editor window from its DocumentKind: the toolbar with the year list on
 * top, the tabs below. buildControls creates the parts first, calls buildToolbar for the top
 * panel, then lets the lines, summary and header parts each fill their own tab pages. User actions
 * reach the editor through the signals and callbacks connected here: toolbar clicks go to
 * runCommand, tab changes to onTab, a chosen year to showLastOfYear. No document is loaded at this
 * stage.
 */
#include "documents/frame/DocumentEditor.h"
#include "documents/frame/EditorDesign.h"
#include "documents/frame/EditorPictures.h"

#include "documents/frame/FrameServices.h"
#include "documents/frame/HeaderBinding.h"
#include "documents/frame/LinesTab.h"
#include "documents/frame/Numbering.h"
#include "documents/frame/PartyList.h"
#include "documents/frame/SummaryTab.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "platform/ui/YearList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace docframe {

using namespace design;

// The parts must exist before the tab loop, which asks them to fill the pages. The header binding
// comes before the summary, which is built on a reference to it.
void DocumentEditor::buildControls() {
    setWindowTitle(m_kind.caption);
    ui::makeFixedChild(this);
    m_data1 = new db::Recordset(m_db, this);
    m_lines = std::make_unique<LinesTab>(m_kind, m_db, m_store, *this, this);
    m_cri = new report::ReportControl(this);
    m_header = std::make_unique<HeaderBinding>(m_kind, *m_db, this);
    m_header->partyPicked = [this](qint64 id) { chooseParty(id); };
    // Goes through runCommand, so the search button beside the party list and the toolbar share
    // one path.
    m_header->partyByNumber = [this] { runCommand(PartyByNumberCmd); };
    m_header->currencyChanged = [this] { showCurrencyPicture(); };
    if (m_kind.summary) m_summary = std::make_unique<SummaryTab>(*m_kind.summary, m_kind, *m_db, *m_header);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->addWidget(buildToolbar());

    m_tabbe = new QTabWidget(this);
    m_tabbe->setObjectName(QStringLiteral("tabbe"));
    // Pages are added in the order of the kind's captions, so a page's index equals the tab number
    // used by HeaderField::tab and summaryTab. A summaryTab of -1 matches no page.
    for (int t = 0; t < m_kind.tabs.size(); ++t) {
        auto* page = new QWidget(m_tabbe);
        m_tabbe->addTab(page, m_kind.tabs[t]);
        if (t == 1) {
            QVBoxLayout* column = m_lines->build(page);
            // The lines tab's own header boxes (the invoice's extra charges) below the grid.
            if (QWidget* extras = m_header->buildLinesRow(page)) column->addWidget(extras);
        } else if (t == m_kind.summaryTab && m_summary) {
            m_summary->place(page);
        } else {
            m_header->buildTab(t, page);
        }
    }
    // Connected after the loop because adding the first page to an empty QTabWidget already emits
    // currentChanged, which would run onTab on a half-built window.
    connect(m_tabbe, &QTabWidget::currentChanged, this, &DocumentEditor::onTab);
    // The lines tab's key (or a click on it) while the lines already show puts the cursor back in the
    // grid, where it was.
    connect(m_tabbe->tabBar(), &QTabBar::tabBarClicked, this, [this](int tab) {
        // tabBarClicked is emitted before the bar switches pages, so currentIndex() still gives
        // the tab shown before the click.
        if (tab == 1 && m_tabbe->currentIndex() == 1 && m_tabbe->isTabEnabled(1) && grid()->isVisible())
            grid()->setFocus(Qt::ShortcutFocusReason);
    });
    m_tabbe->tabBar()->installEventFilter(this);
    m_currencyPicture = m_summary ? m_summary->currencyPicture() : m_header->currencyPicture();
    column->addWidget(m_tabbe, 1);

    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();
    m_text3 = new QLineEdit(this);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text3->hide();
}

QWidget* DocumentEditor::buildToolbar() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pannello"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 8, 4);
    m_toolBar = new ui::ToolBar(panel);
    for (const ToolDesign& d : Tools) {
        // Tested before closing.offered, so a kind with a copy command gets this button even when
        // it offers no closing.
        if (d.index == CloseDocumentCmd && m_kind.copyCommand) {
            QIcon picture = ui::icon(QStringLiteral("2fogli"));
            if (picture.isNull()) picture = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
            m_toolBar->addButton(d.index, picture, m_kind.copyCommand->tooltip);
            continue;
        }
        if (d.index == CloseDocumentCmd && !m_kind.closing.offered) continue;
        if (d.index == PreviewCmd && !m_kind.print.preview) continue;
        const QIcon picture =
            *d.icon ? ui::icon(QString::fromLatin1(d.icon)) : pictures::documentState(false);
        // The kind's own tooltip replaces the table's, and for the find button a non-empty findTip
        // overrides both.
        QString tip = m_kind.toolTips.value(d.index, QString::fromUtf8(d.tooltip));
        if (d.index == FindCmd && !m_kind.messages.findTip.isEmpty()) tip = m_kind.messages.findTip;
        m_toolBar->addButton(d.index, picture, tip);
    }
    m_toolBar->button(CancelCmd)->hide();
    connect(m_toolBar, &ui::ToolBar::clicked, this, &DocumentEditor::runCommand);
    row->addWidget(m_toolBar);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Anno"), panel));
    m_combo1 = new QComboBox(panel);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    ui::discardTypedCharacters(m_combo1);
    const int last = today().year() + 1;
    // The list includes next year: with firstYear 1998 and a current year of 2024 it runs from
    // 1998 to 2025. It is filled once, when the window is built.
    for (int y = m_kind.firstYear; y <= last; ++y)
        m_combo1->addItem(QString::number(y));
    // activated fires only when the user picks an entry, so setting the year from code does not
    // load documents.
    connect(m_combo1, &QComboBox::activated, this, [this](int) { showLastOfYear(yearShown()); });
    row->addWidget(m_combo1);
    return panel;
}

} // namespace docframe
