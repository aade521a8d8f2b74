/*
 * Runs a document window whose tables, fields, tabs and messages come from a DocumentKind: it
 * browses one year's documents and creates, stores, deletes, closes and prints them. The current
 * row of m_data1 is the stored document on show; m_header carries it to and from the boxes, while
 * m_lines and m_summary serve their own tabs. The state Empty, Browsing or New decides which
 * commands act and which tabs are enabled. Toolbar buttons arrive in runCommand(), tab changes in
 * onTab(), which first settles the line being typed. A derived class has to call initialise()
 * before the window is used.
 */
#include "documents/frame/DocumentEditor.h"
#include "documents/frame/EditorDesign.h"
#include "documents/frame/EditorPictures.h"
#include "documents/frame/EditorWarmUp.h"

#include "documents/frame/FrameServices.h"
#include "documents/frame/HeaderBinding.h"
#include "documents/frame/LinesTab.h"
#include "documents/frame/Numbering.h"
#include "documents/frame/PartyList.h"
#include "documents/frame/SummaryTab.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QShortcutEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace docframe {

using namespace design;

namespace {

const QString Nuovo = QStringLiteral("nuovo");
const QString Vecchio = QStringLiteral("vecchio");

QString closingQuestion() {
    return QStringLiteral("Questa procedura chiude il Documento attivo e lo \r\n"
                          "rende immodificabile.\r\n"
                          "Inoltre effettua lo scarico - se attivo il relativo\r\n"
                          "check in configurazione - degli articoli presenti\r\n"
                          "nelle righe di dettaglio.\r\n"
                          "Nonostante che venga reso immodificabile il Documento\r\n"
                          "sarà logicamente ristampabile senza limitazione.\r\n"
                          "E' comunque consigliabile chiudere il Documento una volta che\r\n"
                          "sono state effettuate le varie stampe di prova.\r\n"
                          "        \r\n"
                          "Premere Ok per chiudere definitivamente il Documento\r\n"
                          "o Annulla per mantenerlo aperto e modificabile.\r\n");
}

QString tooManyRates() {
    return QStringLiteral(
        "Nei Dettagli sono state inserite voci per più di 5 diverse aliquote IVA ! Il programma non "
        "supporta più di 5 aliquote per Documento ! Si consiglia di suddividere le voci su più Documenti ");
}

} // namespace

DocumentEditor::DocumentEditor(const DocumentKind& kind, QWidget* parent)
    : QWidget(parent), ShownDocument(kind) {}

DocumentEditor::~DocumentEditor() = default;

// Called from the derived constructor, as DDdT does. Run from the base constructor, virtual calls
// would not yet reach the derived class's overrides.
void DocumentEditor::initialise() {
    buildControls();
    afterBuild();
    ui::applyFieldLook(this);
    // Activation is this sub-window becoming the active one, not a dialog of it closing.
    if (QMdiArea* area = ui::Windows::mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // Qt passes a null sub-window when none is active, hence the first test. With no
            // documents in the year the buttons are left as they are.
            if (sub && sub->widget() == this && !m_data1->isEmpty())
                m_lines->applyButtons(m_tabbe->currentIndex() == 1);
        });
    // Built ahead of its opening: the year's documents are read when an opening takes the window,
    // from the data file then in use.
    if (ui::Windows::buildingAhead()) {
        // The callback answers whether the prepared window can be used: false when the data file
        // cannot be opened or is not the one this window was built on, true once the year has been
        // read.
        ui::Windows::openWhenTaken([this] {
            try {
                if (db::Database::open(QStringLiteral("ambrevo4.mdb")).get() != &database()) return false;
            } catch (const db::DbError&) {
                return false;
            }
            open();
            return true;
        });
        // Going on to open() here would read the documents at build time, and again when the
        // window is taken.
        return;
    }
    open();
}

// ---------------------------------------------------------------------------------------------
// Opening, years, showing and clearing

// The window opens on the last document of the current year; its header is still blank.
void DocumentEditor::open() {
    showLastOfYear(today().year(), false);
    // setState() has just written "vecchio" into the mode box; it is blanked until the next change
    // of state.
    m_text3->clear();
}

// Shows the year's last document, or with none the empty year and its message. `clearFirst`: the
// header is cleared before, as when the year changes, a new document is given up or the last
// document of the year is deleted.
void DocumentEditor::showLastOfYear(int year, bool clearFirst) {
    if (clearFirst) clearHeader();
    loadYear(year);
    if (m_data1->isEmpty()) {
        // The state changes before the message, so tabs and year list already show the empty year
        // while the message is up.
        setState(State::Empty);
        ui::Messages::refuse(NoDocument, m_kind.messages.emptyYearTitle);
        return;
    }
    m_data1->moveLast();
    // Set ahead of showCurrent(), whose applyTabs() reads it: coming from New, tab 0 alone would
    // still be enabled while the stored document is shown. setState() then brings the other
    // controls into line.
    m_state = State::Browsing;
    showCurrent();
    setState(State::Browsing);
}

// Leaves no particular document chosen: callers follow with moveLast() or findFirst() before
// showing one.
void DocumentEditor::loadYear(int year) {
    m_data1->setRecordSource(headersOfYear(m_kind), {year});
    m_data1->refresh();
    showYear(year);
}

// Signals are blocked, so selecting the year here does not count as a choice by the user. A year
// not yet in the list is appended at its end, not sorted in: 2021 after 2023 and 2024 becomes the
// third item.
void DocumentEditor::showYear(int year) {
    const QSignalBlocker quiet(m_combo1);
    int i = m_combo1->findText(QString::number(year));
    if (i < 0) {
        m_combo1->addItem(QString::number(year));
        i = m_combo1->count() - 1;
    }
    m_combo1->setCurrentIndex(i);
}

// Needs a current row in m_data1. Shows that row and then everything that depends on it: year,
// pictures, tabs and focus. The year list follows the year stored in the row, and stays as it is
// when that is Null.
void DocumentEditor::showCurrent() {
    const db::Recordset& rs = *m_data1;
    m_header->show(rs);
    m_text2->setText(rs.isNull(m_kind.idField) ? QStringLiteral("0") : rs.text(m_kind.idField));
    if (!rs.isNull(m_kind.yearField)) showYear(int(rs.number(m_kind.yearField)));
    // A stored document is on show, whatever state the window is still in (it opens on one).
    showClosingPicture(m_store.isClosed(documentId()));
    showCurrencyPicture();
    afterShow();
    applyTabs();
    focusHome();
}

// Where the kind has a copyCommand, button 13 copies the document, so it gets no open or closed
// picture.
void DocumentEditor::showClosingPicture(bool closed) {
    if (QToolButton* b = m_toolBar->button(CloseDocumentCmd); b && !m_kind.copyCommand)
        b->setIcon(pictures::documentState(closed));
}

void DocumentEditor::showCurrencyPicture() {
    if (m_currencyPicture && m_header->hasCurrency())
        m_currencyPicture->setPixmap(pictures::currency(inLire()));
}

// A box that is missing or disabled is passed over, and the focus stays where it was.
void DocumentEditor::focusHome() {
    if (m_kind.focusControl.isEmpty()) return;
    if (QWidget* box = control(m_kind.focusControl); box && box->isEnabled()) box->setFocus();
}

void DocumentEditor::clearHeader() {
    m_header->clear();
    afterClear();
}

// Reads the document's year from the table first, because m_data1 holds a single year and the
// document may lie in another. False means that the id or its year was not found, or that the user
// chose to keep the new document being entered.
bool DocumentEditor::showDocument(qint64 id) {
    const QVariant year = m_db->scalar(QStringLiteral("Select [%1] from [%2] where [%3]=?")
                                           .arg(m_kind.yearField, m_kind.headerTable, m_kind.idField),
                                       {id});
    if (!year.isValid() || year.isNull()) return false;
    // Asked after the lookup, so an unknown id does not bother a user who is typing a new
    // document.
    if (m_state == State::New && !askToDropNew()) return false;
    selectTab(0);
    loadYear(year.toInt());
    if (!m_data1->findFirst(QStringLiteral("[%1]=?").arg(m_kind.idField), {id})) return false;
    m_state = State::Browsing;
    showCurrent();
    setState(State::Browsing);
    return true;
}

// ---------------------------------------------------------------------------------------------
// State and tabs

void DocumentEditor::setState(State state) {
    m_state = state;
    m_text3->setText(state == State::New ? Nuovo : Vecchio);
    m_toolBar->button(CancelCmd)->setVisible(state == State::New);
    // The list is locked for a new document because save() takes the year from it. The test `<= 0`
    // also covers -1, which QTabWidget gives when it has no current tab.
    m_combo1->setEnabled(state != State::New && m_tabbe->currentIndex() <= 0);
    m_tabbe->setEnabled(state != State::Empty);
    m_header->setCurrencyChoosable(state == State::New && m_currencyEnabled);
    applyTabs();
    // With no document the tabs are disabled: the year list keeps the focus in the window, so its
    // keys (New, Uscita) still reach it.
    if (state == State::Empty) m_combo1->setFocus();
}

// A new document has no stored row before its first save, so it is confined to the header tab;
// after that tabOffered() decides for each tab.
void DocumentEditor::applyTabs() {
    for (int t = 0; t < m_tabbe->count(); ++t)
        m_tabbe->setTabEnabled(t, m_state == State::New ? t == 0 : tabOffered(t));
}

// Used for defaults, storing and comparing alike, so a field that is not written is not reported
// as changed either. The delivery note's weight sits on tab 2: while the note is new, that tab is
// disabled and the first save leaves the weight out.
bool DocumentEditor::writes(const HeaderField& f) const {
    return f.write == WriteWhen::Always || (f.write == WriteWhen::WhenTabAvailable && tabAvailable(f.tab));
}

// Qt keeps the enabled flag of a single tab even when the whole tab widget is disabled, as
// setState() does for Empty; hence the separate test of the state.
bool DocumentEditor::tabAvailable(int tab) const {
    return m_state != State::Empty && m_tabbe->isTabEnabled(tab);
}

void DocumentEditor::setTabAvailable(int tab, bool available) {
    m_tabbe->setTabEnabled(tab, available);
}

// QTabWidget signals nothing when the current tab is chosen again, so onTab() is called directly.
// Callers rely on that to have the tab's work repeated, such as computing the totals.
void DocumentEditor::selectTab(int tab) {
    if (m_tabbe->currentIndex() == tab)
        onTab(tab);
    else
        m_tabbe->setCurrentIndex(tab);
}

void DocumentEditor::showLineButton(LineButton button, bool visible) {
    m_lines->showButton(button, visible);
}

QWidget* DocumentEditor::lineButton(LineButton button) const {
    return m_lines->button(button);
}

// Order matters: the line being typed is committed before anything else, as the totals and the
// header commands need stored lines. Only then are the toolbar and the chosen tab set up.
void DocumentEditor::onTab(int tab) {
    if (tab < 0) return;
    // Taken and emptied in one step, so a cell kept by previewOrPrint() serves a single tab
    // change, even one that is refused below.
    const LineCell back = std::exchange(m_linesReturn, {});
    ui::LinesGrid* lines = grid();
    if (!lines->commitPending()) {
        // A refused text keeps its line: the lines tab comes back with the cursor in that cell.
        if (lines->hasRefusal()) {
            // Queued, so the switch back starts after the present tab change has ended and not
            // inside it.
            if (tab != 1)
                QMetaObject::invokeMethod(
                    this, [this] { selectTab(1); }, Qt::QueuedConnection);
            else
                lines->focusRefusal();
            return;
        }
        // Not stored, but no refused text either: the pending row is given up so the tab change
        // can go on.
        lines->discardPending();
    }
    const bool header = tab == 0;
    // The loop runs over the command numbers, so whatever is numbered from NewCmd to NextCmd is
    // enabled on the header tab alone. A command inserted in that range falls under the same rule.
    for (int i = NewCmd; i <= NextCmd; ++i)
        m_toolBar->setEnabled(i, header);
    if (m_kind.copyCommand) m_toolBar->setEnabled(CloseDocumentCmd, header);
    m_combo1->setEnabled(header && m_state != State::New);
    if (header) {
        m_lines->applyButtons(false);
        m_lines->point();
        return;
    }
    if (tab == 1) {
        m_lines->enter(isClosedDocument(), back);
        onTabEntered(tab);
        // The lines are what the tab is for: what the user types next goes into the grid (the add-new
        // row when nothing is current), never to a hidden box or the tab bar.
        if (isVisible()) lines->takeKeys();
        return;
    }
    m_lines->applyButtons(false);
    if (tab == m_kind.summaryTab && m_summary) {
        showCurrencyPicture();
        // Computed anew whenever the tab is entered, so the totals follow the lines as they now
        // stand. With too many rates the user is sent back to the lines, which calls onTab() a
        // second time from within this call.
        if (m_summary->compute(documentId(), inLire()).status == SummaryStatus::TooManyRates) {
            ui::Messages::refuse(tooManyRates(), QStringLiteral("ATTENZIONE"));
            selectTab(1);
        }
        return;
    }
    onTabEntered(tab);
}

// ---------------------------------------------------------------------------------------------
// Summary

bool DocumentEditor::saveSummary(bool computed) {
    if (!m_summary) return true;
    if (!computed) selectTab(m_kind.summaryTab);
    return m_summary->save(documentId());
}

// ---------------------------------------------------------------------------------------------
// The toolbar

void DocumentEditor::runCommand(int index) {
    switch (index) {
    case NewCmd:
        newDocument();
        break;
    case SaveCmd:
        save();
        break;
    case DeleteCmd:
        remove();
        break;
    case FindCmd:
        find();
        break;
    case PreviousCmd:
        move(false);
        break;
    case NextCmd:
        move(true);
        break;
    case PreviewCmd:
        if (m_kind.print.preview) previewOrPrint(true);
        break;
    case PrintCmd:
        previewOrPrint(false);
        break;
    case ExitCmd:
        close();
        break;
    case CancelCmd:
        cancelNew();
        break;
    case PartyByNumberCmd:
        partyByNumber();
        break;
    case DeleteLineCmd:
        m_lines->run(LineButton::DeleteLine);
        break;
    case CompositeCmd:
        m_lines->run(LineButton::CompositePicker);
        break;
    case CloseDocumentCmd:
        button13();
        break;
    case DeleteAllCmd:
        m_lines->run(LineButton::DeleteAll);
        break;
    default:
        break;
    }
}

// Prepares a new document on screen and stores nothing. The number is a proposal: the counter is
// stored by save(), together with the row.
void DocumentEditor::newDocument() {
    if (m_state == State::New) return;
    const Numbering numbering(*m_db, m_kind);
    const qint64 number = numbering.next();
    const int year = today().year();
    // The new document is stored in the current year: its number is checked there.
    if (numbering.taken(number, year)) {
        ui::Messages::refuse(
            QStringLiteral("Numero documento già presente ! La procedura verrà chiusa. Attivare la "
                           "configurazione per modificare i contatori !"));
        close();
        return;
    }
    // Comes before the header is cleared, because onTab() still has to settle a line being typed
    // in the document on show.
    selectTab(0);
    // Has to precede setState(), which reads it to decide whether the currency can be chosen.
    m_currencyEnabled = true;
    clearHeader();
    afterNew();
    m_header->setTextOf(m_kind.numberField, QString::number(number));
    m_header->setTextOf(m_kind.dateField, money::formatDate(today()));
    showYear(year);
    showClosingPicture(false);
    setState(State::New);
    focusHome();
}

// Checks the boxes, fills defaults, asks the user, then tests for a closed document and a number
// in use before it writes. Up to that point a refusal leaves the database untouched, though boxes
// may already hold their defaults.
void DocumentEditor::save() {
    if (m_state == State::Empty) return;
    if (!checkFirst()) return;
    QWidget* dateBox = m_header->controlOf(m_kind.dateField);
    const QString date = HeaderBinding::text(dateBox);
    // Ten characters are the length of gg/mm/aaaa: "1/2/2024" has 8 and is refused here,
    // "01/02/2024" goes on to parseDate().
    if (date.size() < 10) {
        ui::Messages::refuse(QStringLiteral("Inserire la data nel formato 'gg/mm/aaaa'"), QString());
        dateBox->setFocus();
        return;
    }
    if (!money::parseDate(date)) {
        ui::Messages::refuse(QStringLiteral("Data in formato non valido !"));
        dateBox->setFocus();
        return;
    }
    // The year stored is the one in the list, so the date has to agree with it: with 2024 in the
    // list, 31/12/2023 is refused.
    if (date.right(4) != m_combo1->currentText()) {
        ui::Messages::refuse(QStringLiteral("Anno della data diverso da quello concesso per l'immissione "));
        return;
    }
    if (PartyList* party = m_header->party(); party && party->currentText().isEmpty()) {
        ui::Messages::refuse(QStringLiteral("Inserire un Nominativo !"));
        party->setFocus();
        return;
    }
    // Defaults go into the boxes themselves, so checkAfterDefaults() and the store read the same
    // text. An empty package count of a delivery note becomes "0" here.
    for (const HeaderField& f : m_kind.header) {
        if (writes(f) && !f.emptyDefault.isEmpty() && text(f.control).isEmpty())
            setText(f.control, f.emptyDefault);
    }
    if (!checkAfterDefaults()) return;
    const QString number = m_header->textOf(m_kind.numberField);
    if (!ui::Messages::ask(m_kind.messages.saveQuestion + number + QStringLiteral(" ?"))) return;

    const bool isNew = m_state == State::New;
    if (!isNew && m_store.isClosed(documentId())) {
        ui::Messages::refuse(QStringLiteral("Documento chiuso ! Nessuna modifica sarà memorizzata !"));
        // Puts the stored values back over what the user typed.
        showCurrent();
        return;
    }
    const Numbering numbering(*m_db, m_kind);
    // A stored document passes its own id, so that its number does not count as taken by itself; a
    // new one has no id and passes -1.
    if (numbering.taken(number.toLongLong(), m_combo1->currentText().toInt(), isNew ? -1 : documentId())) {
        ui::Messages::refuse(QStringLiteral("Numero documento già presente !"));
        return;
    }
    qint64 savedId = -1;
    {
        ui::WaitCursor hourglass;
        try {
            // The header row and the counter of a new document belong together: tx.commit() comes
            // last, so a DbError on the way leaves both uncommitted and the boxes as typed.
            db::Transaction tx(*m_db);
            {
                // The inner block ends the row edit before the transaction is committed.
                db::RowEdit row(*m_data1, isNew ? db::RowEdit::Kind::AddNew : db::RowEdit::Kind::Edit);
                row->setField(m_kind.yearField, m_combo1->currentText());
                m_header->store(row.recordset(), [this](const HeaderField& f) { return writes(f); });
                row.commit();
            }
            savedId = isNew ? m_data1->lastModified() : documentId();
            if (isNew) numbering.store(number.toLongLong());
            tx.commit();
        } catch (const db::DbError& e) {
            ui::Messages::refuse(e.text());
            return;
        }
    }
    if (isNew) {
        // After the first save the year on show is the current year, where the new document is.
        loadYear(m_combo1->currentText().toInt());
        // Loading the year again loses the position, so the new row is looked up by its id before
        // it is shown.
        m_data1->findFirst(QStringLiteral("[%1]=?").arg(m_kind.idField), {savedId});
        m_state = State::Browsing;
        showCurrent();
    }
    m_currencyEnabled = false;
    setState(State::Browsing);
    focusHome();
    ui::Messages::done(m_kind.messages.saved);
}

void DocumentEditor::remove() {
    if (m_state != State::Browsing) return;
    const QString number = m_header->textOf(m_kind.numberField);
    if (!ui::Messages::ask(m_kind.messages.deleteQuestionHead + number + m_kind.messages.deleteQuestionTail))
        return;
    try {
        m_store.remove(documentId());
    } catch (const db::DbError& e) {
        ui::Messages::refuse(e.text());
        return;
    }
    // Loading the year again also drops the deleted row from m_data1.
    showLastOfYear(yearShown());
}

// Searches the loaded year alone, so a number that exists just in another year gives the not-found
// message.
void DocumentEditor::find() {
    if (m_state != State::Browsing) return;
    const std::optional<double> number = askNumber();
    if (!number) return;
    if (m_data1->findFirst(QStringLiteral("[%1]=? and [%2]=?").arg(m_kind.numberField, m_kind.yearField),
                           {*number, m_combo1->currentText().toInt()}))
        showCurrent();
    else
        ui::Messages::refuse(m_kind.messages.notFound);
}

void DocumentEditor::move(bool forward) {
    if (m_state != State::Browsing || m_tabbe->currentIndex() != 0) return;
    if (forward) {
        m_data1->moveNext();
        if (m_data1->eof()) {
            // Past the end there is no current row to read, so the set steps back to the last one
            // before showCurrent(); the other direction does the same with bof() and the first
            // row.
            m_data1->moveLast();
            showCurrent();
            ui::Messages::refuse(m_kind.messages.last);
            return;
        }
    } else {
        m_data1->movePrevious();
        if (m_data1->bof()) {
            m_data1->moveFirst();
            showCurrent();
            ui::Messages::refuse(m_kind.messages.first);
            return;
        }
    }
    showCurrent();
}

// Asks and ends the choice of currency, but leaves the state at New: cancelNew() and
// showDocument() change it by showing another document.
bool DocumentEditor::askToDropNew() {
    if (!ui::Messages::ask(QStringLiteral("Desideri annullare il nuovo inserimento ?"))) return false;
    m_currencyEnabled = false;
    return true;
}

void DocumentEditor::cancelNew() {
    if (m_state != State::New) return;
    if (!askToDropNew()) return;
    showLastOfYear(today().year());
}

// With an empty party table it returns before asking for a number. The number is checked here
// because chooseParty() returns without a message when it finds nobody.
void DocumentEditor::partyByNumber() {
    if (!m_db->scalar(QStringLiteral("Select count(*) from [%1]").arg(m_kind.partyTable)).toLongLong())
        return;
    const std::optional<double> id = askNumber();
    if (!id) return;
    if (!m_db->scalar(QStringLiteral("Select count(*) from [%1] where [%2]=?")
                          .arg(m_kind.partyTable, m_kind.partyIdField),
                      {*id})
             .toLongLong()) {
        ui::Messages::refuse(m_kind.messages.partyNotFound);
        return;
    }
    chooseParty(qint64(*id));
}

void DocumentEditor::chooseParty(qint64 id) {
    db::Statement st(
        *m_db,
        db::Database::translate(
            QStringLiteral("Select * from [%1] where [%2]=?").arg(m_kind.partyTable, m_kind.partyIdField)));
    st.bind(0, id);
    if (!st.next()) return;
    QHash<QString, QVariant> party;
    // Keys are lower-cased, so the header gets the same names however the table spells its
    // columns.
    for (int i = 0; i < st.columnCount(); ++i)
        party.insert(st.columnName(i).toLower(), st.value(i));
    m_header->fill(party);
}

// ---------------------------------------------------------------------------------------------
// Closing and printing

// The header on screen differs from the stored one by what the user typed: each box is compared with
// what showing the stored document puts into it (the same Null texts, number and date forms).
bool DocumentEditor::headerDiffers() const {
    const db::Recordset rs(
        m_db, QStringLiteral("Select * from [%1] where [%2]=?").arg(m_kind.headerTable, m_kind.idField),
        {documentId()});
    // A row that is no longer there counts as different, which makes closeDocument() refuse.
    if (rs.isEmpty()) return true;
    // save() writes the year apart from the header fields, so it is compared apart too.
    if (text(QStringLiteral("Combo1")) != rs.text(m_kind.yearField)) return true;
    return m_header->differs(rs, [this](const HeaderField& f) { return writes(f); });
}

// Runs through its refusals first, and after the user's Ok does the writing in one call of
// m_store.close().
void DocumentEditor::closeDocument() {
    if (m_state != State::Browsing || m_kind.closedField.isEmpty()) return;
    if (m_tabbe->currentIndex() != 0) {
        ui::Messages::refuse(QStringLiteral("La chiusura si effettua dal TAB Generale "));
        return;
    }
    if (m_store.isClosed(documentId())) {
        ui::Messages::refuse(QStringLiteral("Documento chiuso !"));
        return;
    }
    if (headerDiffers()) {
        ui::Messages::refuse(
            QStringLiteral("Il Documento a video è diverso da quello memorizzato ! Memorizzare le "
                           "modifiche prima della chiusura."));
        return;
    }
    if (!checkBeforeClosing()) return;
    // Cancel is the default answer, as a closed document can no longer be changed.
    if (ui::Messages::show(closingQuestion(), ui::Buttons::OkCancel, ui::Icon::Question,
                           QStringLiteral("Attenzione"), ui::Answer::Cancel) != ui::Answer::Ok) {
        ui::Messages::done(QStringLiteral("Chiusura del Documento interrotta !"));
        return;
    }
    const qint64 id = documentId();
    if (m_kind.summary && m_kind.closing.storeSummary) {
        // Entering the tab computes the totals before the store is touched, so too many VAT rates
        // stop the closing while nothing has been written.
        selectTab(m_kind.summaryTab);
        if (m_summary->tooManyRates()) return;
    }
    try {
        ui::WaitCursor hourglass;
        // Stock, totals and postings run as the callback of the store's close. A DbError from one
        // of them skips the closed picture and the success message below.
        m_store.close(id, [&] {
            if (stockOnClose()) m_store.unloadStock(id);
            if (m_kind.summary && m_kind.closing.storeSummary) saveSummary();
            postings(id);
        });
    } catch (const db::DbError& e) {
        ui::Messages::refuse(e.text());
        return;
    }
    showClosingPicture(true);
    ui::Messages::done(QStringLiteral("Chiusura Documento effettuata !"));
}

void DocumentEditor::button13() {
    if (m_kind.copyCommand)
        copyDocument();
    else
        closeDocument();
}

void DocumentEditor::copyDocument() {
    if (m_state != State::Browsing || !m_tabbe->isEnabled()) return;
    const CopyCommand& cfg = *m_kind.copyCommand;
    if (!ui::Messages::ask(cfg.question)) return;
    // The hourglass over this window only: the dialog keeps its ordinary pointer.
    ui::BusyPointer hourglass(this);
    // Set just before the dialog runs, since the dialog reads this window through copySource(),
    // and reset afterwards so that no pointer to the window stays behind.
    setCopySource(this);
    ui::execByName(cfg.dialog, [&cfg](QWidget& dialog) {
        // The box is found by its object name; a dialog without a `Text1` runs without being told
        // the kind.
        if (auto* kind = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"))) kind->setText(cfg.copyKind);
    });
    setCopySource(nullptr);
}

// An empty euroPlain stands for a kind without report files: the empty result sends
// previewOrPrint() to printHook().
QString DocumentEditor::reportFile() const {
    const PrintConfig& p = m_kind.print;
    if (p.euroPlain.isEmpty()) return {};
    const bool heading = numbersFlag(QStringLiteral("ci"));
    if (inLire()) return heading ? p.lireHeading : p.lirePlain;
    return heading ? p.euroHeading : p.euroPlain;
}

bool DocumentEditor::customLayouts() const {
    return m_kind.print.customLayouts && numbersFlag(QStringLiteral("moduli"));
}

// Settles the line being typed, brings the totals up to date, then starts the report. A new
// document is refused without a message, as it has no stored row to report on.
void DocumentEditor::previewOrPrint(bool preview) {
    if (ui::LinesGrid* lines = grid(); !lines->commitPending()) {
        if (lines->hasRefusal()) return; // the refused text stays in its cell, the cursor with it
        lines->discardPending();
    }
    // Started from the lines, whose row being typed is now stored: once the totals the command shows
    // give way to the lines again, the cursor is back on that row's cell.
    const bool fromLines = m_tabbe->currentIndex() == 1;
    const LineCell cell = m_lines->cell();
    // A scope guard, because the function has many exits: whichever is taken, the cell is kept if
    // the command moved the user from the lines to another tab.
    const auto keepCell = qScopeGuard([&] {
        if (fromLines && m_tabbe->currentIndex() != 1) m_linesReturn = cell;
    });
    if (m_state == State::New) return;
    bool computed = false; // the summary tab was just chosen: storing it does not compute it again
    if (preview) {
        if (m_state == State::Empty) return;
        if (customLayouts()) return;
        if (!checkBeforePrint()) return;
    } else {
        // Printing shows the summary first, so the totals are computed before checkBeforePrint()
        // runs. Preview stays on its tab here and leaves the computing to saveSummary().
        if (m_state == State::Browsing && m_kind.summary) {
            selectTab(m_kind.summaryTab);
            computed = true;
        }
        if (!checkBeforePrint()) return;
        if (customLayouts()) return;
        if (m_state == State::Empty) return;
    }
    // Reads as two cases: a kind that stores its summary stops when saving fails, another one
    // stops on too many rates. Without a summary both let the command through, since saveSummary()
    // gives true and m_summary is null.
    if (m_kind.print.storesSummary ? !saveSummary(computed) : m_summary && m_summary->tooManyRates()) return;
    const QString file = reportFile();
    if (file.isEmpty()) {
        printHook(preview);
        return;
    }
    // A kind may give the preview its own prefix; when that is empty, preview and print share one.
    const QString prefix = preview && !m_kind.print.previewFormulaPrefix.isEmpty()
                               ? m_kind.print.previewFormulaPrefix
                               : m_kind.print.formulaPrefix;
    const QString formula = prefix + QString::number(documentId());
    if (preview)
        report::preview(*m_cri, {.reportFile = file, .formula = formula});
    else
        report::print(*m_cri, {.reportFile = file,
                               .formula = formula,
                               .ask = true,
                               .closePreview = m_kind.print.closesPreview});
}

// ---------------------------------------------------------------------------------------------
// Events

bool DocumentEditor::closeQuietly() {
    return close();
}

// Closing is accepted whatever happens to the line being typed: it is stored if possible and
// otherwise given up. An open report window goes with the editor.
void DocumentEditor::closeEvent(QCloseEvent* event) {
    if (ui::LinesGrid* lines = grid(); lines && !lines->commitPending()) lines->discardPending();
    report::Form2::closeIfOpen();
    event->accept();
}

bool DocumentEditor::eventFilter(QObject* watched, QEvent* event) {
    // The tab bar's own access key of the tab already showing changes nothing there: it acts as a
    // click on the tab, as the window's access keys make it.
    if (event->type() == QEvent::Shortcut && watched == m_tabbe->tabBar()) {
        const int tab = m_tabbe->currentIndex();
        // For "Dettagl&i" the mnemonic is Alt+I: pressed while that tab is showing, it emits
        // tabBarClicked. The event is not consumed, so the tab bar handles it as well.
        if (tab >= 0 &&
            static_cast<QShortcutEvent*>(event)->key() == QKeySequence::mnemonic(m_tabbe->tabText(tab)))
            emit m_tabbe->tabBar()->tabBarClicked(tab);
        return false;
    }
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

} // namespace docframe
