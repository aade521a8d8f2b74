/*
 * Copies an existing document into a new one for another party. On the first show, the kind
 * written in Text1 selects a party list, which is filled while the dialog is already usable.
 * Picking a row records the party's id and name, and confirm() goes on only while the box still
 * shows that name. It then checks the caller's header, builds the new one with copiedHeader() and
 * passes it to DocumentStore. The caller's CopySource must be running both when the dialog is
 * shown and when it is confirmed.
 */
#include "documents/orders/CopiaPreventivo.h"

#include "documents/frame/CopySource.h"
#include "documents/frame/DocumentKind.h"
#include "documents/frame/DocumentStore.h"
#include "documents/frame/FrameServices.h"
#include "documents/orders/CopyKinds.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"
#include "platform/ui/BgrColour.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickList.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/TypeToFind.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace orders {

namespace {

const QString NumberTaken =
    QStringLiteral("Numero documento già presente ! La procedura verrà chiusa. Attivare "
                   "la configurazione per modificare i contatori !");

// Field names are compared without regard to letter case; a field that the header lacks gives an
// empty control name.
QString controlOf(const docframe::DocumentKind& kind, const QString& field) {
    for (const docframe::HeaderField& f : kind.header)
        if (f.field.compare(field, Qt::CaseInsensitive) == 0) return f.control;
    return {};
}

QString partyControl(const docframe::DocumentKind& kind) {
    for (const docframe::HeaderField& f : kind.header)
        if (f.kind == docframe::ControlKind::Party) return f.control;
    return {};
}

} // namespace

// The database is opened before buildControls(), which creates the party record set on it.
CopiaPreventivo::CopiaPreventivo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_db(db::Database::open(schema::kAmbrevoFile)) {
    buildControls();
}

void CopiaPreventivo::buildControls() {
    setWindowTitle(QStringLiteral("Crea nuovo Documento da uno esistente"));
    auto* body = new QVBoxLayout(this);
    // The dialog follows its layout's size, so it grows when activate() shows the list; the user
    // cannot resize it.
    body->setSizeConstraint(QLayout::SetFixedSize);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setAlignment(Qt::AlignCenter);
    QFont bold = Text1->font();
    bold.setBold(true);
    Text1->setFont(bold);
    QPalette kindLook = Text1->palette();
    // The colour is given blue byte first: 0x800000 is blue 0x80 with no green or red, a dark blue
    // behind the white text.
    kindLook.setColor(QPalette::Base, ui::colourFromBgr(0x800000));
    kindLook.setColor(QPalette::Text, Qt::white);
    Text1->setPalette(kindLook);
    body->addWidget(Text1);

    // Every kind's label and list stand in the same place; activation shows the kind's pair.
    auto* party = new QGridLayout;
    for (const CopyKind& kind : copyKinds()) {
        auto* label = new QLabel(kind.labelCaption, this);
        label->setObjectName(kind.label);
        label->hide();
        auto* list = new ui::PickList(this);
        list->setObjectName(kind.list);
        list->setEditable(true);
        // Typed text only searches; it never becomes a row of the list.
        list->setInsertPolicy(QComboBox::NoInsert);
        // The width comes from the 32 characters below, not from the longest name, so rows
        // arriving later do not change the dialog's size.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(32);
        list->hide();
        list->installEventFilter(this);
        connect(list, &ui::PickList::rowPicked, this, &CopiaPreventivo::choose);
        label->setBuddy(list);
        party->addWidget(label, 0, 0);
        party->addWidget(list, 0, 1);
        m_labels.insert(kind.kind, label);
        m_lists.insert(kind.kind, list);
    }
    party->setColumnStretch(1, 1);
    body->addLayout(party);

    Label2 = new QLabel(QStringLiteral("Label2"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    row->addWidget(picture);
    row->addStretch();
    bottone = ui::createDialogButtons(this, QStringLiteral("Conferma la copia (Alt-O)"),
                                      QStringLiteral("Annulla la selezione (Alt-X)"));
    row->addWidget(bottone[0]);
    row->addWidget(bottone[1]);
    body->addLayout(row);
    connect(bottone[0], &QPushButton::clicked, this, &CopiaPreventivo::confirm);
    connect(bottone[1], &QPushButton::clicked, this, &QDialog::reject);

    // Created without a query, because the party table is known only once activate() has read the
    // kind.
    Data1 = new db::Recordset(m_db, this);
}

void CopiaPreventivo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later show events, after a hide for instance, must not set up the list again and lose the
    // choice made in it.
    if (m_activated) return;
    m_activated = true;
    activate();
    // The kind's list has just been shown: take the final size before centring.
    layout()->activate();
    ui::centreOnScreen(this);
}

// The kind the caller wrote selects the party list; any other kind, or no caller, shows none.
void CopiaPreventivo::activate() {
    const docframe::CopySource* source = docframe::copySource();
    m_kind = copyKindNamed(Text1->text());
    if (!m_kind || !source) {
        // Cleared also when the kind is known but no source is running, so that choose() and
        // confirm() do nothing.
        m_kind = nullptr;
        return;
    }
    // Borrowed from the caller's source, not copied: the kind must stay alive as long as the
    // dialog uses it.
    m_document = &source->sourceKind();
    const docframe::DocumentKind& document = *m_document;
    // The parties are read aside: the dialog is drawn and takes its keys while the disk is read.
    m_reader = ui::ListReadAside::of(Data1);
    m_model = new ui::RecordsetModel(
        Data1,
        {{.field = document.partyIdField, .title = m_kind->idTitle, .width = 80},
         {.field = document.partyNameField, .title = QStringLiteral("Nominativo"), .width = 300}},
        this);
    m_list = m_lists.value(m_kind->kind);
    m_list->setModel(m_model);
    // The name column is what the box shows, and therefore what chosenParty() compares with the
    // picked name.
    m_list->setModelColumn(1);
    // Connected after setModel(), so the box's own handlers run first and restore undoes their
    // effect, and before open(), so the first rows are covered too.
    keepShownTextOverRows();
    // The rows are in name order: typed letters find the name, digits the party's number.
    QTableView* view = ui::showAsTypeToFindList(m_list, 0);
    // Typed into the closed box, the same: the name found shows in the box, Tab or Enter takes it;
    // what is typed before the rows are read is found in them once they are.
    ui::typeToFindWhileClosed(m_list, {.numberColumn = 0,
                                       .take = [this](int row) { m_list->pick(row); },
                                       .whenRead =
                                           [this](std::function<void()> step) {
                                               // While the read is running the step waits for its
                                               // end and runs once; otherwise it runs immediately.
                                               if (m_reader->reading())
                                                   connect(m_reader, &ui::ListReadAside::opened, this,
                                                           std::move(step), Qt::SingleShotConnection);
                                               else
                                                   step();
                                           }});
    m_reader->open(
        QStringLiteral("Select * from [%1] order by [%2]").arg(document.partyTable, document.partyNameField));
    view->setObjectName(QStringLiteral("lista"));
    view->setMinimumWidth(400);
    view->setColumnWidth(0, 80);
    // The rows made anew give the columns their first widths: the number keeps its own.
    connect(m_model, &QAbstractItemModel::modelReset, view, [view] { view->setColumnWidth(0, 80); });
    // The box starts with no row and no text, so confirming without a pick is refused.
    m_list->setCurrentIndex(-1);
    m_list->setEditText(QString());
    m_labels.value(m_kind->kind)->show();
    m_list->show();
    m_list->setFocus();
}

// The rows coming (a box's model made anew makes its first row current) never change what the box
// shows: the text, and the part of it selected, stay as they were, no row chosen.
void CopiaPreventivo::keepShownTextOverRows() {
    struct Shown {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
        int cursor = 0;
    };
    // The connected lambdas outlive this function, so the saved state is held on the heap and
    // shared by their copies.
    auto shown = std::make_shared<Shown>();
    const auto keep = [this, shown] {
        QLineEdit* edit = m_list->lineEdit();
        *shown = {m_list->currentText(), edit->selectionStart(), int(edit->selectedText().size()),
                  edit->cursorPosition()};
    };
    const auto restore = [this, shown] {
        // Nothing to undo when the text is the same and no row has become current.
        if (m_list->currentText() == shown->text && m_list->currentIndex() < 0) return;
        // Dropping the current row also clears the edit text, so the text must be set after it,
        // and the selection or cursor last, since setting the text moves them.
        m_list->setCurrentIndex(-1);
        m_list->setEditText(shown->text);
        QLineEdit* edit = m_list->lineEdit();
        if (shown->selectionLength > 0)
            edit->setSelection(shown->selectionStart, shown->selectionLength);
        else
            edit->setCursorPosition(shown->cursor);
    };
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, keep);
    connect(m_model, &QAbstractItemModel::modelReset, this, restore);
    // Only an insertion at row 0 can make a first row current. A later batch, say from row 200,
    // leaves the box alone and needs no saving.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, keep](const QModelIndex&, int first) {
                if (first == 0) keep();
            });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [restore](const QModelIndex&, int first) {
        if (first == 0) restore();
    });
}

// Picking a row in the open list chooses that party.
void CopiaPreventivo::choose(int row) {
    // Without a kind there is no document to read the field names from, and without rows there is
    // no id to take.
    if (!m_kind || row < 0 || Data1->recordCount() == 0) return;
    const docframe::DocumentKind& document = *m_document;
    // The id is read by row number, without relying on the record set's current row, which
    // findFirst() then moves to the same party.
    const qint64 id = Data1->valueAt(row, Data1->fieldIndex(document.partyIdField)).toLongLong();
    Label2->setText(QString::number(id));
    Data1->findFirst(QStringLiteral("[%1]=?").arg(document.partyIdField), {id});
    m_partyId = id;
    // Kept as the box shows it, so that chosenParty() can tell whether the text was edited after
    // the pick.
    m_partyName = m_list->itemText(row);
}

QHash<QString, QVariant> CopiaPreventivo::chosenParty() const {
    QHash<QString, QVariant> party;
    // An id of -1 means nothing was picked. After picking "Alfa" and typing on to "Alfa 2", the
    // texts differ and no party counts as chosen; typing it back to "Alfa" makes the pick valid
    // again.
    if (m_partyId < 0 || m_list->currentText().isEmpty() || m_list->currentText() != m_partyName)
        return party;
    const docframe::DocumentKind& document = *m_document;
    // The row is read from the table at the moment of confirming; if it is gone, the result is
    // empty and confirm() refuses as if no party were chosen.
    db::Statement row(*m_db, db::Database::translate(QStringLiteral("Select * from [%1] where [%2]=?")
                                                         .arg(document.partyTable, document.partyIdField)));
    row.bind(0, m_partyId);
    if (!row.next()) return party;
    // The keys are lower case because copiedHeader() looks every party field up that way.
    for (int i = 0; i < row.columnCount(); ++i)
        party.insert(row.columnName(i).toLower(), row.value(i));
    return party;
}

// Refusals before the copy leave the dialog open for correction; once the copy has been tried,
// every outcome closes it.
void CopiaPreventivo::confirm() {
    docframe::CopySource* source = docframe::copySource();
    if (!m_kind || !source) return;
    const docframe::DocumentKind& document = *m_document;

    const QHash<QString, QVariant> party = chosenParty();
    if (party.isEmpty()) {
        ui::Messages::refuse(m_kind->noParty);
        return;
    }
    // The caller's date and name must be in order, though the copy takes today and the party's name.
    if (!money::parseDate(source->headerText(controlOf(document, document.dateField)))) {
        ui::Messages::refuse(QStringLiteral("Data in formato non valido !"));
        return;
    }
    if (source->headerText(partyControl(document)).isEmpty()) {
        ui::Messages::refuse(QStringLiteral("Inserire un Nominativo !"));
        return;
    }
    // The caller's empty boxes get Save's defaults; the copy takes the party's own values.
    for (const docframe::HeaderField& f : document.header)
        if (!f.emptyDefault.isEmpty() && source->headerText(f.control).isEmpty())
            source->setHeaderText(f.control, f.emptyDefault);

    // Read once, so the year and the date agree even if midnight passes during the copy.
    const QDate today = docframe::today();
    const docframe::DocumentCopy copy{
        .header = copiedHeader(*m_kind, document, party, *source),
        .lineFields = m_kind->lineFields,
        .year = today.year(),
        .date = today,
    };
    docframe::CopyOutcome outcome;
    // A database error is shown with its own text and ends the dialog as a cancel.
    try {
        outcome = docframe::DocumentStore(source->headerRecords().database(), document)
                      .copy(source->sourceId(), copy, source->headerRecords());
    } catch (const db::DbError& e) {
        ui::Messages::refuse(QStringLiteral("Copia non eseguita, nessun dato è stato memorizzato: ") +
                             e.text());
        reject();
        return;
    }
    if (outcome.numberTaken) {
        ui::Messages::refuse(NumberTaken);
        reject();
        return;
    }
    ui::Messages::done(m_kind->created);
    // A source without detail lines still counts as a success: the message differs, but the dialog
    // is accepted either way.
    if (outcome.lines == 0)
        ui::Messages::refuse(QStringLiteral("Nessuna riga di dettaglio ! Operazione conclusa !"));
    else
        ui::Messages::done(QStringLiteral("Operazione conclusa !"));
    accept();
}

// Accepting, cancelling and closing from the title bar all pass through here, so the main window
// comes to the front after each; there may be none.
void CopiaPreventivo::done(int result) {
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) {
        main->raise();
        main->activateWindow();
    }
}

// Entering a party list clears the clipboard; the lists keep their colour.
bool CopiaPreventivo::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested first, since only a focus event may be cast. Focus returning from a
    // popup, such as the box's own open list, is left out; coming back to the window with the list
    // focused does clear the clipboard.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        QGuiApplication::clipboard()->clear();
    return QDialog::eventFilter(watched, event);
}

} // namespace orders
