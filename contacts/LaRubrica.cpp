/*
 * Shows the telephone data of customers, suppliers or other names in one grid, with the current
 * row's details in boxes below. The option and order buttons go through choose(), which builds the
 * query, has m_reader open it on m_data1 and selects the matching report. Moving in the recordset
 * emits currentChanged, and that refills the detail boxes. Toolbar clicks arrive in command(),
 * which works on the current row and allows adding and deleting only in the list of other names.
 * The dialog for adding and changing gets the same recordset and a callback that reads the list
 * again.
 */
#include "contacts/LaRubrica.h"

#include "contacts/ContactList.h"
#include "contacts/ContactRules.h"
#include "contacts/datirubrica.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/MainList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/TextPrompt.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace contacts {

namespace {

// There is no blank at the end: the gap of the chosen ListSource supplies it. The fields stand in
// the same order as the grid columns.
const QString Fields = QStringLiteral(
    "Select [nominativo],[tel],[fax],[contatto],[telcont],[email],[indirizzo],[citta],[cap],[pr],[nazione]");

// The list's table, its record source either way and its report.
struct ListSource {
    const char* table;
    const char* gap; // the other names' texts carry two blanks before "from"
    const char* report;
};
// Indexed by the List value, which is also the number of the radio button, so these rows and the
// button labels must keep the same order.
const std::array<ListSource, 3> Sources{{
    {"clienti", " ", "k4telcli.rpt"},
    {"fornitori", " ", "k4telfor.rpt"},
    {"altrinomi", "  ", "k4telaltri.rpt"},
}};

// Dialog field -> grid column.
const std::array<int, 11> ColumnOfField{0, 6, 7, 8, 9, 1, 2, 10, 3, 4, 5};

} // namespace

LaRubrica::LaRubrica(QWidget* parent) : QWidget(parent) {
    ui::makeFixedChild(this);
    setWindowTitle(QStringLiteral("Rubrica Telefonica"));
    m_db = db::Database::open(schema::kAmbrevoFile);
    m_data1 = new db::Recordset(m_db, this);
    m_reader = ui::ListReadAside::of(m_data1);
    m_cri = new report::ReportControl(this);

    m_toolbar = new ui::ToolBar(this);
    const std::array<std::pair<const char*, const char*>, 9> buttons{{
        {"new", "Nuovo (Alt-N)"},
        {"open", "Modifica (Alt-M)"},
        {"trash", "Cancella (Alt-C)"},
        {"find", "Trova (Alt-T)"},
        {"previous", "Precedente (Alt-P)"},
        {"next", "Successivo (Alt-D)"},
        {"preview", "Anteprima di stampa (Alt-A)"},
        {"print", "Stampa (Alt-S)"},
        {"exit", "Uscita (Alt-U)"},
    }};
    // The button's index is the number command() receives, so the order of the table above has to
    // match the Command values.
    for (int i = 0; i < 9; ++i) {
        m_toolbar->addButton(i, ui::icon(QLatin1String(buttons[i].first)),
                             QString::fromUtf8(buttons[i].second));
        if (i == Following || i == Print) m_toolbar->addSeparator();
    }
    m_toolbar->addStretch();
    connect(m_toolbar, &ui::ToolBar::clicked, this, &LaRubrica::command);

    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Other code addresses columns by their position here: showDetails() expects tel to email at 1
    // to 5, and ColumnOfField maps the dialog's fields to these numbers. The titles and widths are
    // matched by position too.
    const QStringList fields{"nominativo", "tel",   "fax", "contatto", "telcont", "email",
                             "indirizzo",  "citta", "cap", "pr",       "nazione"};
    const QStringList titles{
        QStringLiteral("Nominativo"), QStringLiteral("Telefono"), QStringLiteral("Telefax"),
        QStringLiteral("Contatto"),   QStringLiteral("Telefono"), QStringLiteral("E-Mail"),
        QStringLiteral("Indirizzo"),  QStringLiteral("Città"),    QStringLiteral("CAP"),
        QStringLiteral("PR"),         QStringLiteral("Nazione")};
    const QList<int> widths{230, 100, 100, 120, 100, 170, 200, 140, 50, 40, 100};
    QList<ui::GridColumn> columns;
    for (int i = 0; i < fields.size(); ++i)
        columns << ui::GridColumn{
            .field = fields[i], .title = titles[i], .width = widths[i], .alignment = Qt::AlignLeft};
    // The name takes the width the other columns leave, and gets a whole name's where they can give it.
    columns[0].length = ContactList::NameLength;
    columns[0].fills = true;
    m_model = new ui::RecordsetModel(m_data1, columns, this);
    ui::bindGrid(grid, m_model);
    ui::makeMainList(grid);
    auto* gridFrame = new QGroupBox(QStringLiteral("Nominativi"), this);
    (new QVBoxLayout(gridFrame))->addWidget(grid);

    auto* details = new QGroupBox(QStringLiteral("Dati"), this);
    auto* detailGrid = new QGridLayout(details);
    const QStringList labels{QStringLiteral("Telefono"), QStringLiteral("Telefax"),
                             QStringLiteral("Contatto"), QStringLiteral("Telefono"),
                             QStringLiteral("E-Mail")};
    for (int i = 0; i < 5; ++i) {
        Text1[i] = new QLineEdit(details);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        QPalette grey = Text1[i]->palette();
        grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        Text1[i]->setPalette(grey);
        // Three pairs stand side by side, the other two below them, each box under its label and
        // two columns wide. For i = 4 the label goes to row 2, column 2, and the box to row 3,
        // column 2.
        detailGrid->addWidget(new QLabel(labels[i], details), i < 3 ? 0 : 2, (i % 3) * 2 - (i < 3 ? 0 : 0));
        detailGrid->addWidget(Text1[i], i < 3 ? 1 : 3, i < 3 ? i * 2 : (i - 3) * 2, 1, 2);
    }

    auto* view = new QGroupBox(QStringLiteral("Visualizza"), this);
    auto* viewLayout = new QVBoxLayout(view);
    const QStringList options{QStringLiteral("Rubrica Clienti"), QStringLiteral("Rubrica Fornitori"),
                              QStringLiteral("Rubrica altri nominativi")};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(options[i], view);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        viewLayout->addWidget(Option1[i]);
        // clicked() is not emitted by setChecked(), so preselecting the first option below loads
        // nothing; the constructor calls choose() itself at its end.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { choose(List(i)); });
    }
    Option1[0]->setChecked(true);
    auto* order = new QGroupBox(QStringLiteral("Ordina in modo"), this);
    auto* orderLayout = new QHBoxLayout(order);
    const std::array<std::pair<const char*, const char*>, 2> orderLook{{
        {"&1", "Ordina in modo crescente (Alt-1)"},
        {"&9", "Ordina in modo decrescente (Alt-9)"},
    }};
    for (int i = 0; i < 2; ++i) {
        ordina[i] = new QPushButton(QLatin1String(orderLook[i].first), order);
        ordina[i]->setObjectName(QStringLiteral("ordina_%1").arg(i));
        ordina[i]->setToolTip(QString::fromUtf8(orderLook[i].second));
        ordina[i]->setIcon(ui::icon(i == 0 ? QStringLiteral("down") : QStringLiteral("up")));
        orderLayout->addWidget(ordina[i]);
        // m_list is read at the time of the click, so the order applies to whichever list is then
        // on show.
        connect(ordina[i], &QPushButton::clicked, this, [this, i] { choose(m_list, i == 1); });
    }

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(details, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(view);
    side->addWidget(order);
    bottom->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(gridFrame, 1);
    layout->addLayout(bottom);
    setMinimumSize(900, 540);

    // Connected before the first list is opened, so that moves in it are already followed.
    connect(m_data1, &db::Recordset::currentChanged, this, [this] { showDetails(); });
    choose(List::Customers);
}

QSize LaRubrica::sizeHint() const {
    return ui::widenedForColumns(this, QWidget::sizeHint(), {grid});
}

void LaRubrica::choose(List list, bool descending) {
    m_list = list;
    const ListSource& s = Sources[int(list)];
    // For the customers this ends in "[nazione] from [clienti] order by [nominativo]". The "desc"
    // added below needs no blank before it, because the bracket closes the name.
    QString source = Fields + QLatin1String(s.gap) +
                     QStringLiteral("from [%1] order by [nominativo]").arg(QLatin1String(s.table));
    if (descending) source += QStringLiteral("desc");
    // Emptied at once, so the previous list's details do not linger until the callback clears them
    // again.
    clearDetails();
    // The details stay empty until the user moves in the list.
    m_reader->open(source, {}, [this] { clearDetails(); });
    // Preview and print use this file, so it has to change together with the list.
    m_cri->setReportFileName(QLatin1String(s.report));
}

// The index is a position in the model's column list. Without a current row the result is empty,
// which lets showDetails() blank the boxes instead of reading a field.
QString LaRubrica::column(int index) const {
    if (!m_data1->hasCurrent()) return {};
    return m_data1->text(m_model->columns().at(index).field);
}

void LaRubrica::clearDetails() {
    for (QLineEdit* field : Text1)
        field->clear();
}

// Shifted by one because column 0, the name, has no box: Text1[0] shows column 1, tel, and
// Text1[4] shows column 5, email.
void LaRubrica::showDetails() {
    for (int i = 0; i < 5; ++i)
        Text1[i]->setText(column(i + 1));
}

void LaRubrica::command(int index) {
    // Also true when the list has rows but none of them is current, since the commands that test
    // it need a row to act on.
    const bool empty = m_data1->recordCount() == 0 || !m_data1->hasCurrent();
    const bool partyList = m_list != List::Others;
    auto reread = [this] { m_reader->refresh(); };
    switch (index) {
    case New: {
        // Customers and suppliers are not created here. The test comes before the dialog opens,
        // and the empty list is no obstacle, as a new name needs no current row.
        if (partyList) {
            ui::Messages::refuse(QStringLiteral(
                "Non è consentito in questa sede aggiungere nuovi nomi per Clienti e Fornitori !"));
            return;
        }
        ui::WaitCursor hourglass;
        ui::Windows::execWith<datirubrica>([&](datirubrica& dialog) {
            dialog.Text1->setText(QStringLiteral("new"));
            dialog.setTarget(m_data1, reread);
        });
        break;
    }
    case Modify: {
        if (empty) return;
        ui::WaitCursor hourglass;
        ui::Windows::execWith<datirubrica>([&](datirubrica& dialog) {
            // "new" and "old" tell the dialog which of its two uses is wanted.
            dialog.Text1->setText(QStringLiteral("old"));
            // The name of a customer or supplier cannot be changed from here; the other ten fields
            // can.
            if (partyList) dialog.testo[0]->setEnabled(false);
            // The dialog orders its fields differently from the grid. Field 1 takes column 6,
            // indirizzo; field 7 takes column 10, nazione; field 8 takes column 3, contatto.
            for (int i = 0; i < 11; ++i)
                dialog.testo[i]->setText(column(ColumnOfField[i]));
            dialog.setTarget(m_data1, reread);
        });
        break;
    }
    case Delete: {
        if (partyList) {
            ui::Messages::refuse(
                QStringLiteral("Non è consentito in questa sede cancellare Clienti o Fornitori !"));
            return;
        }
        if (empty) return;
        if (!ui::Messages::ask(QStringLiteral("Cancello Nominativo ") + column(0) + QStringLiteral(" ?")))
            return;
        try {
            m_data1->deleteRow();
        } catch (const db::DbError& error) {
            ui::Messages::refuse(QStringLiteral("Impossibile cancellare il nominativo: ") + error.text());
        }
        // Reopening with the recordset's own source and parameters keeps the list and its order.
        // Unlike in choose(), the details of the row that is then current are shown, and they are
        // blanked only when no row is left.
        m_reader->open(m_data1->recordSource(), m_data1->recordParams(), [this] {
            if (m_data1->isEmpty())
                clearDetails();
            else
                showDetails();
        });
        ui::Messages::done(QStringLiteral("Nominativo cancellato !"));
        break;
    }
    case Find: {
        if (empty) return;
        const QString typed = ui::TextPrompt::ask(QStringLiteral("Ricerca per nome"),
                                                  QStringLiteral("Immettere nominativo da ricercare"), 50);
        // Leaving the prompt empty ends the search without a message.
        if (typed.isEmpty()) return;
        // The prefix pattern finds names that begin with the typed text, so "ros" finds "ROSSI". A
        // hit becomes the current row, and the details follow through currentChanged.
        if (!m_data1->findFirst(QStringLiteral("[nominativo] like ?"), {namePattern(typed, true)}))
            ui::Messages::refuse(QStringLiteral("Nominativo non presente in archivio !"));
        break;
    }
    case Previous:
        if (empty) return;
        // Going back from the first row lands before it, where no row is current. After the
        // message moveFirst() returns to a real row, so that the next command does not find the
        // list "empty".
        m_data1->movePrevious();
        if (m_data1->bof()) {
            ui::Messages::show(QStringLiteral("Raggiunto il primo nominativo !"), ui::Buttons::Ok,
                               ui::Icon::Information);
            m_data1->moveFirst();
        }
        break;
    case Following:
        if (empty) return;
        // The mirror of Previous: stepping past the last row sets eof(), and moveLast() makes the
        // last row current again.
        m_data1->moveNext();
        if (m_data1->eof()) {
            ui::Messages::show(QStringLiteral("Raggiunto l'ultimo Nominativo !"), ui::Buttons::Ok,
                               ui::Icon::Information);
            m_data1->moveLast();
        }
        break;
    case Preview:
        // An empty list, or one without a current row, gives no report and no message.
        if (!empty) report::preview(*m_cri, {.formula = QString()});
        break;
    case Print:
        if (!empty) report::print(*m_cri, {.formula = QString(), .closePreview = true});
        break;
    case Exit:
        ui::closeWindow(this);
        break;
    default:
        break;
    }
}

} // namespace contacts
