/*
 * Shows a set of contact records in a grid, with a toolbar for sorting, finding, deleting,
 * printing and opening the card, and a row of initials that narrows the rows. What differs from
 * one list to another, such as queries, columns, noun and report, comes from the ListConfig.
 * Toolbar clicks arrive in command(), while the initials go through alfabe(); both change the rows
 * by way of setSource() and the shared reader. Reading may still be under way when a call returns,
 * so the record count is put off until the reader reports that it has opened the rows.
 */
#include "contacts/ContactList.h"

#include "contacts/ContactRules.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/MainList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextPrompt.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace contacts {

namespace {} // namespace

ui::GridColumn ContactList::column(const char* field, const char* title, int width) {
    return {.field = QString::fromUtf8(field),
            .title = QString::fromUtf8(title),
            .width = width,
            .alignment = Qt::AlignLeft};
}

ui::GridColumn ContactList::nameColumn(const char* field, const char* title, int width) {
    ui::GridColumn name = column(field, title, width);
    name.length = NameLength;
    name.fills = true;
    return name;
}

// `config` is moved into m_config, so the body must read m_config only. The record set has to
// exist before the reader and the grid model that use it, and all three before setSource() at the
// end.
ContactList::ContactList(ListConfig config, QWidget* parent) : QWidget(parent), m_config(std::move(config)) {
    ui::makeFixedChild(this);
    setWindowTitle(m_config.caption);
    m_db = db::Database::open(schema::kAmbrevoFile);
    m_data1 = new db::Recordset(m_db, this);
    m_reader = new ui::ListReadAside(m_data1);
    connect(m_reader, &ui::ListReadAside::opened, this, [this] {
        // Clearing the flag as it is tested means one postponed request gives one update; a read
        // that nobody asked to count leaves Text1 alone.
        if (std::exchange(m_countWhenRead, false)) showCount();
    });
    m_cri = new report::ReportControl(this);
    m_cri->setReportFileName(m_config.reportFile);

    m_toolbar = new ui::ToolBar(this);
    struct Button {
        int index;
        const char* name;
        const char* picture;
        QString tooltip;
    };
    // The list order is the order on the toolbar, whereas the index is what command() receives, so
    // buttons can be moved here without touching the switch.
    const QList<Button> buttons{
        {Delete, "bottone_0", "trash", QStringLiteral("Cancella voce (Alt-C)")},
        {Find, "bottone_4", "find", QStringLiteral("Trova voce (Alt-T)")},
        {Preview, "bottone_3", "preview", QStringLiteral("Anteprima di stampa (Alt-A)")},
        {Print, "bottone_1", "print", QStringLiteral("Stampa (Alt-S)")},
        {Exit, "bottone_2", "exit", QStringLiteral("Uscita (Alt-U)")},
        {ShowCard, "ordinati_2", "open", QStringLiteral("Vedi scheda %1 (Alt-V)").arg(m_config.noun)},
        {Ascending, "ordinati_0", "down", QStringLiteral("Ordina in modo crescente (Alt-1)")},
        {Descending, "ordinati_1", "up", QStringLiteral("Ordina in modo decrescente (Alt-9)")},
    };
    for (const Button& b : buttons) {
        m_toolbar->addButton(b.index, ui::icon(QLatin1String(b.picture)), b.tooltip)
            ->setObjectName(QLatin1String(b.name));
        if (b.index == Find || b.index == Exit) m_toolbar->addSeparator();
    }
    m_toolbar->addStretch();
    connect(m_toolbar, &ui::ToolBar::clicked, this, &ContactList::command);

    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new ui::RecordsetModel(m_data1, m_config.columns, this);
    ui::bindGrid(grid, m_model);
    ui::makeMainList(grid);

    auto* letters = new QGroupBox(QStringLiteral("Scelta iniziale"), this);
    auto* letterGrid = new QGridLayout(letters);
    letterGrid->setSpacing(2);
    for (int i = 0; i < 27; ++i) {
        const QString caption = i < 26 ? QString(QChar(u'A' + i)) : m_config.allCaption;
        iniziale[i] = new QPushButton(caption, letters);
        iniziale[i]->setObjectName(QStringLiteral("iniziale_%1").arg(i));
        if (i < 26) iniziale[i]->setFixedWidth(iniziale[i]->fontMetrics().horizontalAdvance(u'W') * 2 + 8);
        // Fifteen buttons fill the first row and the rest the second: P (i = 15) starts row 1 at
        // column 0, Z (i = 25) sits at column 10. The last button (i = 26) starts at column 11 and
        // spans 4, ending at column 14 under the O.
        letterGrid->addWidget(iniziale[i], i < 15 ? 0 : 1, i < 15 ? i : i - 15, 1, i == 26 ? 4 : 1);
        // `i` is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(iniziale[i], &QPushButton::clicked, this, [this, i] {
            if (i < 26)
                alfabe(QString(QChar(u'A' + i)));
            else
                command(Ascending);
            showCount();
        });
    }
    auto* selected = new QGroupBox(QStringLiteral("Selezionati"), this);
    Text1 = new QLineEdit(selected);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFixedWidth(Text1->fontMetrics().averageCharWidth() * 10);
    QPalette grey = Text1->palette();
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    Text1->setPalette(grey);
    (new QVBoxLayout(selected))->addWidget(Text1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(letters);
    bottom->addWidget(selected);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    setMinimumSize(860, 480);

    // The first rows are requested here, but the count is first asked for on activation.
    setSource(m_config.ascending);
    ui::onActivated(this, [this] {
        m_reader->refresh();
        showCount();
    });
}

QSize ContactList::sizeHint() const {
    return ui::widenedForColumns(this, QWidget::sizeHint(), {grid});
}

void ContactList::setSource(const QString& source, const QVariantList& params) {
    m_reader->open(source, params);
}

// Safe to call straight after setSource(): during a read it only sets the flag, and the handler
// connected in the constructor calls it again.
void ContactList::showCount() {
    if (m_reader->reading()) {
        m_countWhenRead = true; // said once the rows are read
        return;
    }
    Text1->setText(QString::number(m_data1->recordCount()));
}

// The initial becomes a prefix pattern, so "B" is passed as "B*". The byLetter query must
// therefore take exactly one parameter and compare it as a pattern.
void ContactList::alfabe(const QString& ecco) {
    setSource(m_config.byLetter, {ecco + QLatin1Char('*')});
}

// Gives an empty string when no row is current. `column` counts from 0 in the configured columns,
// and value() yields a default column for an index out of range.
QString ContactList::currentText(int column) const {
    if (!m_data1->hasCurrent()) return {};
    return m_data1->text(m_config.columns.value(column).field);
}

void ContactList::command(int index) {
    // Delete and ShowCard act on one row and need a current one; Find, Preview and Print only need
    // the set not to be empty.
    const bool rows = m_data1->recordCount() > 0 && m_data1->hasCurrent();
    switch (index) {
    case Ascending:
        setSource(m_config.ascending);
        break;
    case Descending:
        setSource(m_config.descending);
        break;
    case Exit:
        ui::closeWindow(this);
        break;
    case Find: {
        if (m_data1->recordCount() == 0) return;
        const QString typed = ui::TextPrompt::ask(QStringLiteral("Ricerca per nome"),
                                                  QStringLiteral("Immettere nominativo da ricercare"), 50);
        // An empty answer ends the search without a message.
        if (typed.isEmpty()) return;
        if (!m_data1->findFirst(QStringLiteral("[nominativo] like ?"), {namePattern(typed, true)}))
            ui::Messages::refuse(QStringLiteral("%1 non presente in archivio !").arg(m_config.noun));
        break;
    }
    case Delete: {
        if (!rows) return;
        // The question names the row by its second configured column, so the column order in the
        // ListConfig matters: noun "Cliente" and text "Alfa" give "Cancello Cliente Alfa ?".
        if (!ui::Messages::ask(QStringLiteral("Cancello %1 ").arg(m_config.noun) + currentText(1) +
                               QStringLiteral(" ?")))
            return;
        try {
            m_data1->deleteRow();
        } catch (const db::DbError& error) {
            ui::Messages::refuse(
                QStringLiteral("Impossibile cancellare il %1: %2").arg(m_config.noun, error.text()));
        }
        m_reader->refresh();
        showCount();
        ui::Messages::show(QStringLiteral("%1 cancellato !").arg(m_config.noun), ui::Buttons::Ok,
                           ui::Icon::Information);
        break;
    }
    case Preview:
        if (m_data1->recordCount() > 0) report::preview(*m_cri, {.formula = QString()});
        break;
    case Print:
        if (m_data1->recordCount() > 0) report::print(*m_cri, {.formula = QString()});
        break;
    case ShowCard:
        // The callback gets the key as a 64-bit number, so keyField must name a numeric field that
        // the current source returns.
        if (rows) m_config.showOnCard(m_data1->field(m_config.keyField).toLongLong());
        break;
    default:
        break;
    }
}

void ContactList::closeEvent(QCloseEvent* event) {
    report::Form2::closeIfOpen();
    event->accept();
}

} // namespace contacts
