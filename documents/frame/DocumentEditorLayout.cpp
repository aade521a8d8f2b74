#include "documents/frame/DocumentEditor.h"
#include "documents/frame/EditorDesign.h"
#include "documents/frame/EditorPictures.h"

#include "documents/frame/FrameServices.h"
#include "documents/frame/HeaderBinding.h"
#include "documents/frame/SummaryTab.h"
#include "documents/frame/Numbering.h"
#include "documents/frame/PartyList.h"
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
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace docframe {

using namespace design;

void DocumentEditor::buildControls() {
    setWindowTitle(m_kind.caption);
    ui::makeFixedChild(this);
    m_data1 = new db::Recordset(m_db, this);
    m_data2 = new db::Recordset(m_db, this);
    m_cri = new report::ReportControl(this);
    m_header = std::make_unique<HeaderBinding>(m_kind, *m_db, this);
    m_header->partyPicked = [this](qint64 id) { chooseParty(id); };
    m_header->partyByNumber = [this] { runCommand(PartyByNumberCmd); };
    m_header->currencyChanged = [this] { showCurrencyPicture(); };
    if (m_kind.summary) m_summary = std::make_unique<SummaryTab>(*m_kind.summary, m_kind, *m_db, *m_header);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->addWidget(buildToolbar());

    m_tabbe = new QTabWidget(this);
    m_tabbe->setObjectName(QStringLiteral("tabbe"));
    for (int t = 0; t < m_kind.tabs.size(); ++t) {
        auto* page = new QWidget(m_tabbe);
        m_pages << page;
        m_tabbe->addTab(page, m_kind.tabs[t]);
        if (t == 1)
            buildLinesTab(page);
        else if (t == m_kind.summaryTab && m_summary)
            m_summary->build(page);
        else
            m_header->buildTab(t, page);
    }
    connect(m_tabbe, &QTabWidget::currentChanged, this, &DocumentEditor::onTab);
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
    const int last = today().year() + 1;
    for (int y = m_kind.firstYear; y <= last; ++y)
        m_combo1->addItem(QString::number(y));
    connect(m_combo1, &QComboBox::activated, this, [this](int) { showLastOfYear(yearShown()); });
    row->addWidget(m_combo1);
    return panel;
}

void DocumentEditor::buildLinesTab(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    m_panel2 = new QWidget(page);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    auto* buttons = new QHBoxLayout(m_panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (LineButton b : m_kind.lineButtons) {
        const LineButtonDesign* d = designOf(b);
        auto* button = new QToolButton(m_panel2);
        button->setObjectName(QString::fromLatin1(d->name));
        button->setIcon(*d->icon ? ui::icon(QString::fromLatin1(d->icon)) : pictures::lineButton(b));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(QString::fromUtf8(d->tooltip));
        button->setShortcut(ui::ToolBar::shortcutOf(button->toolTip()));
        connect(button, &QToolButton::clicked, this, [this, b] { onLineButton(b); });
        buttons->addWidget(button);
        m_lineButtons.insert(int(b), button);
    }
    buttons->addStretch();
    column->addWidget(m_panel2);
    if (!m_kind.linesCaption.isEmpty()) column->addWidget(new QLabel(m_kind.linesCaption, page));

    m_grid = new ui::LinesGrid(page);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setRecordset(m_data2);
    m_grid->setColumns(m_kind.lineColumns);
    // The grid fits its view: every column shows whole, the last one included.
    int columnsWidth = 0;
    for (const ui::LineColumn& c : m_kind.lineColumns)
        if (!c.hidden)
            columnsWidth += c.width > 0 ? c.width : m_grid->horizontalHeader()->defaultSectionSize();
    m_grid->setMinimumWidth(columnsWidth + m_grid->verticalHeader()->sizeHint().width() +
                            2 * m_grid->frameWidth() +
                            m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    m_grid->afterEdit = [this](ui::LineRow& row, const QString& field) {
        return m_rules.afterEdit(row, field, {.inLire = inLire(), .exempt = vatExempt()});
    };
    m_grid->beforeStore = [this](ui::LineRow& row) {
        if (!m_rules.beforeStore(row, {.inLire = inLire(), .exempt = vatExempt()})) return false;
        if (m_store.isClosed(documentId())) {
            ui::Messages::refuse(QStringLiteral("Documento chiuso ! Nessuna modifica sarà memorizzata !"));
            return false;
        }
        row.set(m_kind.idField, QString::number(documentId()));
        return true;
    };
    connect(m_grid, &ui::LinesGrid::sortRequested, this, [this](const QString& field) {
        m_data2->setRecordSource(QStringLiteral("Select * from [%1] where [%2]=? order by [%3], [%4]")
                                     .arg(m_kind.linesTable, m_kind.idField, field, m_kind.lineIdField),
                                 {documentId()});
        m_grid->requery();
    });
    column->addWidget(m_grid, 1);

    // The lines tab's own header boxes (the invoice's extra charges) below the grid.
    if (QWidget* extras = m_header->buildLinesRow(page)) column->addWidget(extras);
}

} // namespace docframe
