/*
 * Runs a card window that shows, edits, searches, prints and deletes the records of one table, as
 * a CardConfig describes it. The constructor makes the empty shell; tabs and boxes are added next
 * through box, addTab and their companions, and finishSetup must come last, as it connects the
 * tabs and loads the data. Button commands pass through command, which checks tab, mode and
 * records before calling a do... method. m_mode decides whether a save adds or edits a row. Boxes
 * are filled from the current row of m_data1 by show, which also refreshes an open document tab.
 */
#include "contacts/ContactCard.h"

#include "contacts/CardDocumentPage.h"
#include "contacts/ContactRules.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/money/Money.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextPrompt.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace contacts {

namespace {

// The six record buttons and their pictures; each greys out by itself while disabled.
struct RecordButton {
    const char* picture;
    const char* tooltip;
};
// The position in this table is the command index: buildToolBar reads ButtonLook[i] for button i.
// Entries must therefore keep the order of the indices from New to FindNumber, or a button gets
// the picture and tooltip of another.
const std::array<RecordButton, 11> ButtonLook{{
    {"new", "Nuovo (Alt-N)"},
    {"save", "Salva (Alt-L)"},
    {"trash", "Cancella (Alt-C)"},
    {"find", "Trova (Alt-T)"},
    {"previous", "Precedente (Alt-P)"},
    {"next", "Successivo (Alt-D)"},
    {"preview", "Anteprima di stampa (Alt-A)"},
    {"print", "Stampa (Alt-S)"},
    {"exit", "Uscita (Alt-U)"},
    {"cancel", "Annulla (Alt-X)"},
    {"find", "Ricerca x numero (Alt-W)"},
}};

const QColor ReadOnlyColour{0xE0, 0xE0, 0xE0};

} // namespace

// Builds the shell only. No record is read into boxes here, because the boxes bound to the fields
// do not exist yet; that waits for finishSetup.
ContactCard::ContactCard(CardConfig config, QWidget* parent) : QWidget(parent), m_config(std::move(config)) {
    ui::makeFixedChild(this);
    setWindowTitle(m_config.caption);
    m_db = db::Database::open(schema::kAmbrevoFile);
    // Has no source yet; load sets it from the configuration.
    m_data1 = new db::Recordset(m_db, this);
    // A second record set on the same table for the duplicate checks in doSave, so that whatever
    // they do to its position leaves the card's current row alone.
    m_check = new db::Recordset(m_db, QStringLiteral("select * from [%1]").arg(m_config.table), {}, this);
    m_cri = new report::ReportControl(this);
    m_cri->setReportFileName(m_config.reportFile);

    auto* layout = new QVBoxLayout(this);
    buildToolBar();
    layout->addWidget(m_toolbar);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(m_config.tabsName);
    layout->addWidget(m_tabs);

    // Hidden text copy of the mode, "old" or "new"; setMode keeps it in step with m_mode.
    m_modeBox = new QLineEdit(QStringLiteral("old"), this);
    m_modeBox->setObjectName(m_config.modeBoxName);
    m_modeBox->hide();
    ui::onActivated(this, [this] { onActivated(); });
}

void ContactCard::buildToolBar() {
    m_toolbar = new ui::ToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("SSPanel1"));
    // Relies on the indices from New to Annulla being consecutive. FindNumber stays out of the
    // loop: its button is made below and handed out by findNumberButton for placing elsewhere.
    for (int i = New; i <= Annulla; ++i) {
        m_toolbar->addButton(i, ui::icon(QLatin1String(ButtonLook[i].picture)),
                             QString::fromUtf8(ButtonLook[i].tooltip));
        if (i == Following || i == Exit) m_toolbar->addSeparator();
    }
    m_toolbar->addStretch();
    // The date box of the toolbar panel: only the date dialog writes it, the tab rule empties it.
    m_text3 = new QLineEdit(m_toolbar);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text3->setReadOnly(true);
    m_text3->setAlignment(Qt::AlignCenter);
    m_text3->setFocusPolicy(Qt::NoFocus);
    // Measured on eleven characters, one digit more than "dd/mm/yyyy" needs, plus 12 pixels.
    m_text3->setFixedWidth(m_text3->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    m_ladata = new QToolButton(m_toolbar);
    m_ladata->setObjectName(QStringLiteral("ladata_0"));
    m_ladata->setIcon(ui::icon(QStringLiteral("calendar")));
    m_ladata->setIconSize(QSize(24, 24));
    m_ladata->setAutoRaise(true);
    if (!m_config.dateTip.isEmpty()) m_ladata->setToolTip(m_config.dateTip);
    // Stays disabled until onTabChanged finds a document tab on show, since the date filters
    // nothing else.
    m_ladata->setEnabled(false);
    connect(m_ladata, &QToolButton::clicked, this, &ContactCard::chooseDate);
    m_toolbar->layout()->addWidget(m_text3);
    m_toolbar->layout()->addWidget(m_ladata);
    connect(m_toolbar, &ui::ToolBar::clicked, this, &ContactCard::command);

    m_findNumber = new QToolButton(this);
    m_findNumber->setObjectName(QStringLiteral("ordinati_10"));
    const QString tip = QString::fromUtf8(ButtonLook[FindNumber].tooltip);
    m_findNumber->setIcon(ui::icon(QStringLiteral("find")));
    m_findNumber->setToolTip(tip);
    m_findNumber->setAutoRaise(true);
    // The shortcut is taken from the tooltip text, so changing the key named there changes the key
    // that works.
    m_findNumber->setShortcut(ui::ToolBar::shortcutOf(tip));
    ui::ToolBar::keepOffTabChain(m_findNumber);
    // Goes through command like the tool bar buttons, so the same conditions apply.
    connect(m_findNumber, &QToolButton::clicked, this, [this] { command(FindNumber); });
}

// To be called once, after the last tab and box has been added. QTabWidget reports a change of
// current tab when its first tab is inserted, so connecting earlier would run onTabChanged on a
// half-built card; the width, too, can only be measured once the captions are there.
void ContactCard::finishSetup() {
    connect(m_tabs, &QTabWidget::currentChanged, this, &ContactCard::onTabChanged);
    // Every tab caption in view: the card is as wide as its tab bar needs.
    m_tabs->setUsesScrollButtons(false);
    setMinimumWidth(m_tabs->tabBar()->sizeHint().width() + 60);
    ui::applyFieldLook(this);
    ui::paintField(m_text3, ReadOnlyColour);
    // Being read only also keeps the key box out of restoreColours, so its grey survives a save or
    // a cancelled entry.
    if (auto* number = qobject_cast<QLineEdit*>(control(m_config.keyField))) {
        number->setReadOnly(true);
        number->setAlignment(Qt::AlignCenter);
        QPalette look = number->palette();
        look.setColor(QPalette::Base, ReadOnlyColour);
        number->setPalette(look);
    }
    load();
}

// The page gets a grid layout because addRow and addFrame cast the layout of their container to
// QGridLayout.
QWidget* ContactCard::addTab(const QString& caption) {
    auto* page = new QWidget(m_tabs);
    new QGridLayout(page);
    m_tabs->addTab(page, caption);
    return page;
}

// Document tabs belong after the field tabs: setMode locks the tabs from firstDocumentTab to the
// end during an entry.
CardDocumentPage* ContactCard::addDocumentTab(const CardDocumentList& list) {
    auto* page = new CardDocumentPage(m_db, list, m_tabs);
    m_tabs->addTab(page, list.caption);
    return page;
}

// Null while a field tab is on show; callers use this as their test for a document tab.
CardDocumentPage* ContactCard::documentPage() const {
    return qobject_cast<CardDocumentPage*>(m_tabs->currentWidget());
}

// Creates the box and binds it to its field in m_form, which later loads, clears and stores it. A
// maxLength of 0 leaves the width free, and very short fields still get room for three characters,
// so a length of 1 is sized as 3.
QLineEdit* ContactCard::box(const QString& name, const QString& field, int maxLength, ui::KeyFilter filter,
                            const QString& nullText) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    // As wide as the field's longest ordinary value.
    if (maxLength > 0) edit->setFixedWidth(ui::ordinaryFieldWidth(edit, std::max(maxLength, 3)));
    // The key is the database's: shown, never written.
    const bool key = field.compare(m_config.keyField, Qt::CaseInsensitive) == 0;
    m_form.bind({.control = edit,
                 .field = field,
                 .filter = filter,
                 .maxLength = maxLength,
                 .nullText = nullText,
                 .readOnly = key});
    return edit;
}

// The container must come from addTab or addFrame, which give it the grid layout used here. An
// empty QGridLayout already reports one row, so the first call fills row 1 and the next row 2.
// Adding the controls to the layout also moves them from the card to the container as their
// parent.
void ContactCard::addRow(QWidget* container, const QString& label, const QList<QWidget*>& controls) {
    auto* grid = qobject_cast<QGridLayout*>(container->layout());
    const int row = grid->rowCount();
    if (!label.isEmpty()) grid->addWidget(new QLabel(label, container), row, 0);
    auto* line = new QHBoxLayout;
    for (QWidget* w : controls)
        line->addWidget(w);
    line->addStretch();
    grid->addLayout(line, row, 1);
}

// Spans both columns of the page, the labels' and the controls', and brings its own grid so that
// addRow works inside it.
QWidget* ContactCard::addFrame(QWidget* page, const QString& title) {
    auto* frame = new QGroupBox(title, page);
    new QGridLayout(frame);
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    grid->addWidget(frame, grid->rowCount(), 0, 1, 2);
    return frame;
}

QWidget* ContactCard::findNumberButton() const {
    return m_findNumber;
}

// QPlainTextEdit has no length limit of its own, so the text is cut after each change. The cut
// raises textChanged again, but by then the text fits and the second pass does nothing: with a
// limit of 10, twelve characters become ten and the chain ends.
QPlainTextEdit* ContactCard::notesBox(const QString& name, const QString& field, int maxLength) {
    auto* notes = new QPlainTextEdit(this);
    notes->setObjectName(name);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes->setFixedHeight(notes->fontMetrics().height() * 5);
    notes->setMinimumWidth(notes->fontMetrics().averageCharWidth() * 60);
    connect(notes, &QPlainTextEdit::textChanged, notes, [notes, maxLength] {
        if (notes->toPlainText().size() > maxLength)
            notes->setPlainText(notes->toPlainText().left(maxLength));
    });
    m_form.bind({.control = notes, .field = field});
    return notes;
}

// --- state ---

void ContactCard::load() {
    // An empty table is not an error. The card stays open with cleared boxes and disabled tabs,
    // and command still lets New through.
    m_data1->setRecordSource(m_config.source);
    m_data1->refresh();
    if (hasRecords()) {
        setMode(Mode::Old);
        show();
    } else {
        clear();
        setMode(Mode::Old);
        ui::Messages::show(QStringLiteral("Nessun %1 in archivio !").arg(m_config.noun), ui::Buttons::Ok,
                           ui::Icon::Information, QStringLiteral("Informazione"));
        setWindowTitle(m_config.caption);
    }
}

bool ContactCard::hasRecords() const {
    return !m_data1->isEmpty();
}

// Needs an up-to-date record set, because the tabs stay enabled in Old mode only if there are
// records; callers that reread the data do so first.
void ContactCard::setMode(Mode mode) {
    m_mode = mode;
    const bool entering = mode == Mode::New;
    m_modeBox->setText(entering ? QStringLiteral("new") : QStringLiteral("old"));
    m_toolbar->button(Annulla)->setVisible(entering);
    m_tabs->setEnabled(entering || hasRecords());
    // A party being entered has no stored number yet, so there are no documents to list for it.
    for (int i = m_config.firstDocumentTab; i < m_tabs->count(); ++i)
        m_tabs->setTabEnabled(i, !entering);
    // An index of -1, meaning no tab at all, counts as the first tab here. The buttons after
    // Following, such as Preview and Exit, are not tied to the tab.
    const bool firstTab = m_tabs->currentIndex() <= 0;
    for (int i = New; i <= Following; ++i)
        m_toolbar->setEnabled(i, firstTab);
}

// The form is loaded first, because selectDocuments takes the party from the key box that this
// fills.
void ContactCard::show() {
    m_form.load(*m_data1);
    afterShow();
    // A card moved to another party while a document tab is on show lists that party's documents.
    selectDocuments();
}

// Empties the boxes only; the record set keeps its position.
void ContactCard::clear() {
    m_form.clear();
    afterShow();
}

// Read-only and disabled boxes are passed over, so their own colours remain.
void ContactCard::restoreColours() {
    for (const ui::BoundField& f : m_form.fields())
        if (auto* edit = qobject_cast<QLineEdit*>(f.control);
            edit && !edit->isReadOnly() && edit->isEnabled()) {
            QPalette look = edit->palette();
            look.setColor(QPalette::Base, ui::restingFieldColour);
            edit->setPalette(look);
        }
}

void ContactCard::focusName() {
    if (QWidget* name = control(QStringLiteral("nominativo"))) name->setFocus();
}

QString ContactCard::nameText() const {
    return ui::RecordForm::textOf(control(QStringLiteral("nominativo")));
}

// Read from the key box and not from the record set, so documents, reports and duplicate checks
// refer to the record the user sees.
qint64 ContactCard::shownId() const {
    return leadingNumber(ui::RecordForm::textOf(control(m_config.keyField)));
}

void ContactCard::selectFirstTab() {
    m_tabs->setCurrentIndex(0);
}

// Leaves mode and window title to the callers, which set them according to what is left.
void ContactCard::reread() {
    m_data1->refresh();
    if (hasRecords())
        show();
    else
        clear();
}

// Returns true when the shown row had been deleted elsewhere; the card has then been reread and
// reset, and the caller must stop. With no current row it returns false and does nothing.
bool ContactCard::recoverFromDeleted() {
    if (!m_data1->hasCurrent()) return false;
    // Starts as true so that an exception while reading the row counts as a deletion. A null key
    // also counts as one and skips the query.
    bool gone = true;
    try {
        const QVariant id = m_data1->field(m_config.keyField);
        gone = id.isNull() || m_db->scalar(QStringLiteral("select count(*) from [%1] where [%2] = ?")
                                               .arg(m_config.table, m_config.keyField),
                                           {id})
                                      .toInt() == 0;
    } catch (const db::DbError&) {
        // 3167: the row is no longer there.
    }
    if (!gone) return false;
    ui::Messages::refuse(
        QStringLiteral("Il %1 visualizzato è stato cancellato da un'altra finestra !").arg(m_config.noun));
    // Comes before setMode, which looks at whether records are left.
    reread();
    setMode(Mode::Old);
    if (!hasRecords()) setWindowTitle(m_config.caption);
    focusName();
    return true;
}

// --- events ---

void ContactCard::closeEvent(QCloseEvent* event) {
    report::Form2::closeIfOpen();
    event->accept();
}

void ContactCard::onActivated() {
    // With no record and no entry running there is no party to list, and the title stays the bare
    // caption.
    if (!hasRecords() && m_mode == Mode::Old) return;
    // Read again at each activation, so documents changed in another window are up to date when
    // the user comes back.
    selectDocuments();
    setWindowTitle(m_config.caption + QStringLiteral("  -  Modalità Modifica"));
    // The name takes the focus when the card opens; coming back to the card later finds the focus
    // where the user left it.
    if (!m_entered && hasRecords() && m_tabs->currentIndex() == 0) focusName();
    m_entered = true;
}

// The date box is emptied before the documents are selected, so a date chosen on one tab does not
// filter the next: a document tab opens with the full list.
void ContactCard::onTabChanged(int index) {
    m_text3->clear();
    const bool first = index == 0;
    for (int i = New; i <= Following; ++i)
        m_toolbar->setEnabled(i, first);
    if (first)
        focusName();
    else if (index == 1)
        if (QWidget* w = secondTabFocus()) w->setFocus();
    m_ladata->setEnabled(documentPage() != nullptr);
    selectDocuments();
}

// Does nothing on a field tab, which lets show and onActivated call it without testing. An empty
// date box gives an invalid date and so the whole list.
void ContactCard::selectDocuments() {
    if (CardDocumentPage* page = documentPage()) page->select(shownId(), dateBoxValue(m_text3->text()));
}

void ContactCard::chooseDate() {
    CardDocumentPage* page = documentPage();
    if (!page) return;
    {
        // This pointer lasts as long as the inner block with the dialog; reading the list below
        // gets its own.
        ui::BusyPointer hourglass(this);
        ui::DatePicker::pick(page->list().calendarMode, m_text3);
    }
    // Without a date there is nothing to filter by, and the list stays as it is.
    if (m_text3->text().isEmpty()) return;
    ui::BusyPointer hourglass(this);
    selectDocuments();
}

// --- commands ---

void ContactCard::command(int index) {
    // The buttons are greyed by tab only, so an empty table or a running entry has to be caught
    // here. Deleting, searching, moving and printing need browsing: at least one record and no
    // entry in progress.
    const bool browsing = hasRecords() && m_mode == Mode::Old;
    const bool firstTab = m_tabs->currentIndex() == 0;
    switch (index) {
    case New:
        // Also allowed during an entry, which then starts over with fresh boxes.
        if (firstTab) doNew();
        break;
    case Save:
        // Works in both modes. The tabs are disabled when the table is empty and no entry is
        // running, and then there is nothing to save.
        if (firstTab && m_tabs->isEnabled()) doSave();
        break;
    case Delete:
        if (browsing && firstTab) doDelete();
        break;
    case Find:
        if (browsing && firstTab) doFind();
        break;
    case Previous:
        if (browsing && firstTab) doMove(false);
        break;
    case Following:
        if (browsing && firstTab) doMove(true);
        break;
    case Preview:
        if (browsing) doPreview(false);
        break;
    case Print:
        if (browsing) doPreview(true);
        break;
    case Exit:
        ui::closeWindow(this);
        break;
    case Annulla:
        if (m_mode == Mode::New) doAnnulla();
        break;
    case FindNumber:
        // Not tied to the first tab, unlike the search by name; doFindNumber switches to it after
        // a match.
        if (browsing) doFindNumber();
        break;
    default:
        break;
    }
}

// Adds nothing to the table: the row is created in doSave, so a cancelled entry has nothing to
// undo there. The defaults are written after clear, which would otherwise wipe them.
void ContactCard::doNew() {
    selectFirstTab();
    clear();
    for (const EmptyDefault& d : m_config.emptyDefaults)
        ui::RecordForm::setTextOf(control(d.field), d.text);
    setMode(Mode::New);
    setWindowTitle(m_config.caption + QStringLiteral("  -  Modalità Immissione"));
    focusName();
}

void ContactCard::doSave() {
    // An existing row may have been deleted since it was shown; a new entry has no row to check.
    if (m_mode == Mode::Old && recoverFromDeleted()) return;
    auto toFirstTab = [this](const QString& field) {
        selectFirstTab();
        if (QWidget* w = control(field)) w->setFocus();
    };
    if (nameText().isEmpty()) {
        ui::Messages::show(QStringLiteral("Inserire Ragione Sociale !"), ui::Buttons::Ok,
                           ui::Icon::Information);
        toFirstTab(QStringLiteral("nominativo"));
        return;
    }
    if (!m_config.birthDateField.isEmpty()) {
        const QString refusal = birthDateRefusal(ui::RecordForm::textOf(control(m_config.birthDateField)));
        if (!refusal.isEmpty()) {
            // The kind of message is chosen by the opening words of the refusal, so this text and
            // the one birthDateRefusal returns must be changed together.
            if (refusal.startsWith(QStringLiteral("Inserire la data in formato valido")))
                ui::Messages::refuse(refusal);
            else
                ui::Messages::show(refusal, ui::Buttons::Ok, ui::Icon::Information);
            toFirstTab(m_config.birthDateField);
            return;
        }
    }
    // Filled in before the completeness check, so a required field that has a default does not
    // count as missing.
    for (const EmptyDefault& d : m_config.emptyDefaults)
        if (ui::RecordForm::textOf(control(d.field)).isEmpty())
            ui::RecordForm::setTextOf(control(d.field), d.text);
    // Asks at most once: the first empty field raises the question, Yes leaves the loop and No
    // ends the save. Three empty fields still give one question.
    for (const QString& field : m_config.requiredForComplete) {
        if (!ui::RecordForm::textOf(control(field)).isEmpty()) continue;
        if (ui::Messages::show(QStringLiteral("Dati anagrafici incompleti ! Salvo ugualmente ?"),
                               ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Attenzione"),
                               ui::Answer::No) != ui::Answer::Yes) {
            toFirstTab(QStringLiteral("nominativo"));
            return;
        }
        break;
    }
    // Passed to both duplicate checks so that the record's own row can be told from the others.
    const qint64 ownId = shownId();
    try {
        const QString vat = ui::RecordForm::textOf(control(QStringLiteral("piva")));
        // An empty VAT number is not compared, so several records may go without one. A number
        // already in use ends the save, while the similar name below can be accepted with Yes.
        if (!vat.isEmpty()) {
            if (const auto owner = vatOwner(*m_check, m_config.keyField, vat, ownId)) {
                ui::Messages::refuse(QStringLiteral("P.IVA già presente per il Nominativo : ") + *owner);
                if (QWidget* w = control(QStringLiteral("piva"))) w->setFocus();
                return;
            }
        }
        if (similarNameExists(*m_check, m_config.keyField, nameText(), ownId) &&
            ui::Messages::show(
                QStringLiteral("Nominativo già presente o comunque omonimo ! Salvo ugualmente ?"),
                ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Attenzione"),
                ui::Answer::No) != ui::Answer::Yes)
            return;

        // The order is fixed: RowEdit opens a new row or the current one, store copies the boxes
        // into it, commit completes it. A DbError on the way leads to the catch below, which
        // leaves boxes and mode untouched, so the user can correct the entry and save again.
        db::RowEdit row(*m_data1, m_mode == Mode::New ? db::RowEdit::Kind::AddNew : db::RowEdit::Kind::Edit);
        m_form.store(*m_data1);
        row.commit();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(
            QStringLiteral("Impossibile memorizzare il %1: %2").arg(m_config.noun, error.text()));
        return;
    }
    ui::Messages::show(QStringLiteral("Memorizzazione %1 effettuata !").arg(m_config.noun), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Salva dati %1").arg(m_config.noun));
    // Shows the data as the record set now holds it. The mode must then return to Old, or the next
    // save would add a second row.
    reread();
    setMode(Mode::Old);
    restoreColours();
    focusName();
    setWindowTitle(m_config.caption + QStringLiteral("  -  Modalità Modifica"));
}

void ContactCard::doDelete() {
    // Checked before the question, so the user is not asked to confirm deleting a row that has
    // already gone.
    if (recoverFromDeleted()) return;
    if (!ui::Messages::ask(QStringLiteral("Cancello %1 ").arg(m_config.noun) + nameText() +
                           QStringLiteral(" ?"))) {
        restoreColours();
        focusName();
        return;
    }
    try {
        m_data1->deleteRow();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(
            QStringLiteral("Impossibile cancellare il %1: %2").arg(m_config.noun, error.text()));
        return;
    }
    reread();
    const QString done = QStringLiteral("%1 cancellato !").arg(m_config.noun);
    // After the last record has gone, setMode disables the tabs, so the focus goes to the New
    // button, the way to start again.
    if (!hasRecords()) {
        setMode(Mode::Old);
        setWindowTitle(m_config.caption);
        ui::Messages::done(done);
        m_toolbar->button(New)->setFocus();
        return;
    }
    ui::Messages::show(done, ui::Buttons::Ok, ui::Icon::Information);
    restoreColours();
    focusName();
}

void ContactCard::doFind() {
    const QString typed = ui::TextPrompt::ask(QStringLiteral("Ricerca per nome"),
                                              QStringLiteral("Immettere nominativo da ricercare"), 50);
    // Empty text ends the search without a message and leaves the card as it was.
    if (typed.isEmpty()) return;
    if (!m_data1->findFirst(QStringLiteral("[nominativo] like ?"), {namePattern(typed, true)})) {
        ui::Messages::refuse(QStringLiteral("%1 non presente in archivio !").arg(m_config.noun));
        return;
    }
    selectFirstTab();
    show();
    focusName();
}

void ContactCard::doFindNumber() {
    const QString typed = ui::TextPrompt::ask(QStringLiteral("Ricerca per numero"),
                                              QStringLiteral("Immettere numero da ricercare"), 5);
    if (typed.isEmpty()) return;
    const std::optional<qint64> number = money::parseWholeNumber(typed);
    // Text that is not a whole number gets the same message as an unknown number, and the test
    // order keeps findFirst from running without a value.
    if (!number || !m_data1->findFirst(QStringLiteral("[%1] = ?").arg(m_config.keyField), {*number})) {
        ui::Messages::refuse(QStringLiteral("Numero %1 non presente in archivio !").arg(m_config.noun));
        return;
    }
    // The search may have started on a document tab, and the record found is shown on the first
    // one.
    selectFirstTab();
    show();
    focusName();
}

// Steps first and looks afterwards. On row 3 of 3, moveNext runs past the end, and moveLast
// returns to row 3, which the boxes still show, so no reload is needed. Going back from the first
// row works the same way with bof and moveFirst.
void ContactCard::doMove(bool forward) {
    if (recoverFromDeleted()) return;
    if (forward) {
        m_data1->moveNext();
        if (m_data1->eof()) {
            ui::Messages::show(QStringLiteral("Raggiunto l'ultimo %1 !").arg(m_config.noun), ui::Buttons::Ok,
                               ui::Icon::Information);
            m_data1->moveLast();
            focusName();
            return;
        }
    } else {
        m_data1->movePrevious();
        if (m_data1->bof()) {
            ui::Messages::show(QStringLiteral("Raggiunto il primo %1 !").arg(m_config.noun), ui::Buttons::Ok,
                               ui::Icon::Information);
            m_data1->moveFirst();
            focusName();
            return;
        }
    }
    show();
    focusName();
}

// Limits the report to the shown record by appending its number to the configured prefix: record
// 12 gives the prefix followed by 12. The prefix must therefore end where the number belongs.
void ContactCard::doPreview(bool print) {
    const QString formula = m_config.formulaPrefix + QString::number(shownId());
    if (print)
        report::print(*m_cri, {.formula = formula});
    else
        report::preview(*m_cri, {.formula = formula});
}

void ContactCard::doAnnulla() {
    if (ui::Messages::show(QStringLiteral("Desideri annullare il nuovo inserimento ?"), ui::Buttons::YesNo,
                           ui::Icon::Question, {}, ui::Answer::No) != ui::Answer::Yes)
        return;
    // Read again before hasRecords is asked, as the table may have changed while the entry was
    // open.
    m_data1->refresh();
    selectFirstTab();
    if (!hasRecords()) {
        setWindowTitle(m_config.caption);
        // An entry cancelled on an empty table returns to the state load leaves there: cleared
        // boxes, disabled tabs and New as the way on.
        clear();
        setMode(Mode::Old);
        m_toolbar->button(New)->setFocus();
        return;
    }
    // Replaces the typed text with the current row of the record set.
    show();
    setMode(Mode::Old);
    setWindowTitle(m_config.caption + QStringLiteral("  -  Modalità Modifica"));
    restoreColours();
    focusName();
}

// Returns false without a message when no row has this id, leaving the reply to the caller. The
// current tab is kept, so with a document tab on show the list changes to the new party.
bool ContactCard::showById(qint64 id) {
    if (m_mode == Mode::New) {
        // The entry ends: the record shown next is an existing one, and a Save must edit it.
        setMode(Mode::Old);
    }
    if (!m_data1->findFirst(QStringLiteral("[%1] = ?").arg(m_config.keyField), {id})) return false;
    show();
    return true;
}

} // namespace contacts
