#include "documents/frame/DocumentEditor.h"
#include "documents/frame/EditorDesign.h"
#include "documents/frame/EditorPictures.h"

#include "documents/frame/FrameServices.h"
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

namespace {

QString dateNotice() {
    return QStringLiteral("Ricordiamo all'utente che, per legge, la\n"
                          "progressione numerica dei documenti\n"
                          "deve mantenere anche una progressione temporale.\n"
                          "Il programma segue automaticamente tale progressione\n"
                          "ma date le svariate possibilità di interazione con esso,\n"
                          "eventuali modifiche sulla data dovranno essere\n"
                          "controllate in proprio dall'utente stesso.\n");
}

} // namespace

void DocumentEditor::buildControls() {
    setWindowTitle(m_kind.caption);
    ui::makeFixedChild(this);
    m_data1 = new db::Recordset(m_db, this);
    m_data2 = new db::Recordset(m_db, this);
    m_cri = new report::ReportControl(this);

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
        else if (t == m_kind.summaryTab && m_kind.summary)
            buildSummaryTab(page);
        else
            buildHeaderTab(t, page);
    }
    connect(m_tabbe, &QTabWidget::currentChanged, this, &DocumentEditor::onTab);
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

QWidget* DocumentEditor::makeControl(const HeaderField& f, QWidget* parent) {
    QWidget* made = nullptr;
    switch (f.kind) {
    case ControlKind::Check: {
        auto* check = new QCheckBox(f.label, parent);
        made = check;
        break;
    }
    case ControlKind::Choice: {
        auto* choice = new QComboBox(parent);
        choice->addItems(f.items);
        choice->setCurrentIndex(-1);
        made = choice;
        break;
    }
    case ControlKind::Party: {
        auto* party = new PartyList(m_kind.partyIdCaption, parent);
        party->beforePopup = [this] { refreshPartyList(); };
        party->picked = [this](qint64 id) { chooseParty(id); };
        m_party = party;
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(party, 1);
        party->setObjectName(f.control);
        m_controls.insert(f.control, party);
        return box;
    }
    case ControlKind::Currency: {
        m_currencyFrame = new QGroupBox(QStringLiteral("Valuta"), parent);
        m_currencyFrame->setObjectName(QStringLiteral("SSFrame1"));
        auto* row = new QHBoxLayout(m_currencyFrame);
        m_lire = new QRadioButton(QStringLiteral("  In LIRE"), m_currencyFrame);
        m_lire->setObjectName(QStringLiteral("opti_0"));
        m_euro = new QRadioButton(QStringLiteral("  In EURO"), m_currencyFrame);
        m_euro->setObjectName(QStringLiteral("opti_1"));
        (m_kind.clearedInLire ? m_lire : m_euro)->setChecked(true);
        m_lire->setEnabled(m_kind.lireChoosable); // the invoice: a new document is always in Euro
        row->addWidget(m_lire);
        row->addWidget(m_euro);
        m_currencyFrame->setEnabled(false);
        m_controls.insert(f.control, m_currencyFrame);
        connect(m_lire, &QRadioButton::toggled, this, &DocumentEditor::showCurrencyPicture);
        if (m_kind.summary) return m_currencyFrame;
        // Without a summary tab the currency picture sits beside the pair.
        auto* box = new QWidget(parent);
        auto* pair = new QHBoxLayout(box);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->addWidget(m_currencyFrame, 1);
        m_currencyPicture = makeCurrencyPicture(box);
        pair->addWidget(m_currencyPicture);
        return box;
    }
    case ControlKind::Line: {
        if (f.multiLine) {
            made = makeTextBox(f, parent);
            break;
        }
        auto* edit = new QLineEdit(parent);
        ui::setKeyFilter(edit, f.filter, f.maxLength);
        // A short box shows its whole value ("17/12/2026", "10.15", a postcode); a long one at least
        // a dozen characters.
        if (f.maxLength > 0)
            edit->setMinimumWidth(
                edit->fontMetrics().horizontalAdvance(QString(std::min(f.maxLength, 12), QLatin1Char('0'))) +
                14);
        if (!f.focusLook) ui::keepRestingColour(edit);
        if (f.disabled) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            ui::keepRestingColour(edit);
            ui::paintField(edit, ui::readOnlyFieldColour);
        }
        if (f.selectAllOnEntry) edit->installEventFilter(this);
        made = edit;
        break;
    }
    }
    made->setObjectName(f.control);
    m_controls.insert(f.control, made);
    if (f.fill == FillButton::None && f.field.compare(m_kind.dateField, Qt::CaseInsensitive) != 0)
        return made;

    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(made, 1);
    auto* button = new QPushButton(box);
    if (f.fill != FillButton::None) {
        button->setObjectName(f.fillButton);
        button->setText(f.fillCaption);
        button->setToolTip(f.fillTip);
        auto* edit = static_cast<QLineEdit*>(made);
        const FillButton fill = f.fill;
        connect(button, &QPushButton::clicked, this, [edit, fill] {
            if (!edit->text().isEmpty())
                edit->clear();
            else
                edit->setText(fill == FillButton::Today ? money::formatDate(today())
                                                        : money::formatTime(QTime::currentTime()));
        });
    } else {
        button->setObjectName(QStringLiteral("ladata"));
        button->setText(QStringLiteral("Data"));
        connect(button, &QPushButton::clicked, this, [] { ui::Messages::refuse(dateNotice()); });
    }
    row->addWidget(button);
    return box;
}

// A box of several lines with a vertical scroll bar, holding at most the field's length: typing past
// it is refused as in a one-line box.
QWidget* DocumentEditor::makeTextBox(const HeaderField& f, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 2 * box->frameWidth() +
                        int(box->document()->documentMargin() * 2));
    if (f.disabled) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    if (f.maxLength > 0)
        connect(box, &QPlainTextEdit::textChanged, box, [box, max = f.maxLength] {
            const QString all = box->toPlainText();
            const int over = int(all.size()) - max;
            if (over <= 0) return;
            const int at = std::max(over, box->textCursor().position());
            const QSignalBlocker quiet(box);
            box->setPlainText(all.left(at - over) + all.mid(at));
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(at - over);
            box->setTextCursor(cursor);
        });
    return box;
}

void DocumentEditor::buildHeaderTab(int tab, QWidget* page) {
    auto* outer = new QHBoxLayout(page);
    QVBoxLayout* stacks[2] = {new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* stack : stacks)
        outer->addLayout(stack, 1);
    QHash<QString, QGridLayout*> groups;
    QHBoxLayout* lastRow = nullptr;
    for (const HeaderField& f : m_kind.header) {
        if (f.tab != tab) continue;
        QGridLayout*& grid = groups[f.group];
        if (!grid) {
            QWidget* holder = f.group.isEmpty() ? new QWidget(page) : new QGroupBox(f.group, page);
            grid = new QGridLayout(holder);
            grid->setColumnStretch(1, 1);
            stacks[qBound(0, f.column, 1)]->addWidget(holder);
            lastRow = nullptr;
        }
        QWidget* parent = grid->parentWidget();
        QWidget* control = makeControl(f, parent);
        if (f.sameRow && lastRow) {
            if (!f.label.isEmpty()) lastRow->addWidget(new QLabel(f.label, parent));
            lastRow->addWidget(control, 1);
            continue;
        }
        const int r = grid->rowCount();
        if (f.kind == ControlKind::Check || f.kind == ControlKind::Currency) {
            grid->addWidget(control, r, 0, 1, 3);
            lastRow = nullptr;
            continue;
        }
        grid->addWidget(new QLabel(f.label, parent), r, 0);
        lastRow = new QHBoxLayout;
        lastRow->addWidget(control, 2);
        grid->addLayout(lastRow, r, 1);
        if (f.kind == ControlKind::Party) {
            auto* byNumber = new QToolButton(parent);
            byNumber->setObjectName(QStringLiteral("ordinati_10"));
            byNumber->setIcon(ui::icon(QStringLiteral("find")));
            byNumber->setToolTip(QStringLiteral("Ricerca x numero (Alt-W)"));
            byNumber->setShortcut(ui::ToolBar::shortcutOf(byNumber->toolTip()));
            connect(byNumber, &QToolButton::clicked, this, [this] { runCommand(PartyByNumberCmd); });
            lastRow->addWidget(byNumber);
        }
    }
    for (QVBoxLayout* stack : stacks)
        stack->addStretch();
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
    auto* extras = new QWidget(page);
    auto* row = new QHBoxLayout(extras);
    row->setContentsMargins(0, 0, 0, 0);
    bool any = false;
    for (const HeaderField& f : m_kind.header) {
        if (f.tab != 1) continue;
        row->addWidget(new QLabel(f.label, extras));
        QWidget* c = makeControl(f, extras);
        c->setMaximumWidth(110);
        row->addWidget(c);
        any = true;
    }
    row->addStretch();
    if (any)
        column->addWidget(extras);
    else
        delete extras;
}

void DocumentEditor::buildSummaryTab(QWidget* page) {
    const SummaryConfig& s = *m_kind.summary;
    auto* column = new QVBoxLayout(page);
    auto* band = new QLabel(QStringLiteral("Riepilogo IVA  & Totali"), page);
    band->setAlignment(Qt::AlignCenter);
    band->setStyleSheet(
        QStringLiteral("font-weight: bold; background: #000080; color: white; padding: 3px;"));
    column->addWidget(band);
    auto* grid = new QGridLayout;
    QStringList heads{QStringLiteral("Aliquota"), QStringLiteral("Ammontare lordo"),
                      QStringLiteral("Ammontare scontato"), QStringLiteral("Importo IVA")};
    if (!s.columnHeads.isEmpty()) heads = s.columnHeads;
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(new QLabel(heads[c], page), 0, c, Qt::AlignCenter);
    m_summaryBoxes = QList<QLineEdit*>(25, nullptr);
    const QList<int> offsets = s.grossColumns ? QList<int>{0, 1, 3, 4} : QList<int>{0, 1, 4};
    for (int k = 0; k < Summary::MaxRates; ++k) {
        for (int c = 0; c < offsets.size(); ++c) {
            auto* box = new QLineEdit(page);
            const int index = 5 * k + offsets[c];
            box->setObjectName(QStringLiteral("Text4_%1").arg(index));
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
            box->setAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight);
            box->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
            box->setText(QStringLiteral("0"));
            box->hide();
            grid->addWidget(box, k + 1, c);
            m_summaryBoxes[index] = box;
        }
    }
    column->addLayout(grid);
    m_noLines = new QLabel(QStringLiteral("Nessuna voce da conteggiare presente nei Dettagli"), page);
    m_noLines->setObjectName(QStringLiteral("Label4"));
    m_noLines->hide();
    column->addWidget(m_noLines);

    auto* totalsBand = new QLabel(s.bandCaption, page);
    totalsBand->setAlignment(Qt::AlignCenter);
    totalsBand->setStyleSheet(band->styleSheet());
    column->addWidget(totalsBand);
    auto* totals = new QGridLayout;
    QStringList labels{QStringLiteral("Totale Lordo"), QStringLiteral("Totale sconto"),
                       QStringLiteral("Totale Imponibile"), QStringLiteral("Totale Imposta"), s.totalCaption};
    if (!s.grossColumns)
        labels = {QStringLiteral("Totale Imponibile"), QString(), QString(), QStringLiteral("Totale Imposta"),
                  s.totalCaption};
    for (int i = 0, shown = 0; i < labels.size(); ++i) {
        if (!s.grossColumns && (i == 1 || i == 2)) {
            m_totalBoxes << nullptr; // without discounts there is no gross total and no discount total
            continue;
        }
        if (shown < s.totalHeads.size()) labels[i] = s.totalHeads[shown];
        ++shown;
        auto* box = new QLineEdit(QStringLiteral("0"), page);
        box->setObjectName(QStringLiteral("Text5_%1").arg(i));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        box->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
        totals->addWidget(new QLabel(labels[i], page), shown, 0);
        totals->addWidget(box, shown, 1);
        m_totalBoxes << box;
    }
    m_currencyPicture = makeCurrencyPicture(page);
    totals->addWidget(m_currencyPicture, 0, 2, labels.size(), 1, Qt::AlignCenter);
    totals->setColumnStretch(2, 1);
    column->addLayout(totals);
    column->addStretch();
}

// The currency picture `Image1`: empty until a document is shown or a currency chosen.
QLabel* DocumentEditor::makeCurrencyPicture(QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFixedSize(72, 64);
    return picture;
}

} // namespace docframe
