/*
 * Runs the window of one lookup table from its configuration: it builds the toolbar, edit frame
 * and grid, then opens the table and binds it to them. Toolbar clicks arrive at onToolBar(), which
 * calls the command; each command checks the mode first and changes it only through setMode(). New
 * and Modify open the frame, save() checks the text and writes it through m_form into m_data1, and
 * backToBrowsing() ends the edit. m_data1 feeds the grid and takes the changes, while m_data2
 * reads the same table just to look for duplicates.
 */
#include "tables/LookupTableWindow.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/db/TextRules.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/FrameCaption.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MainList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tables {

namespace {

constexpr int GridHeightTwips = 2490;

const QColor BrowsingFieldColour{0xE0, 0xE0, 0xE0};
const QString DuplicateMessage = QStringLiteral("Descrizione già presente in archivio !");
const QString CloseQuestion = QStringLiteral("Vuoi uscire senza salvare le modifiche ?");

// One toolbar button. The index comes from the enum and not from the place in the list, so New
// stands first and still has index 4 and the object name bottone_4. An empty icon name selects the
// drawn pencil.
struct ToolButtonDesign {
    LookupTableWindow::Button button;
    const char* icon;
    const char* tooltip;
};

// Left to right, as the toolbar shows them.
const ToolButtonDesign ToolButtons[] = {
    {LookupTableWindow::Button::New, "new", "Nuova voce (Alt-N)"},
    {LookupTableWindow::Button::Modify, "", "Modifica voce (Alt-M)"},
    {LookupTableWindow::Button::Delete, "delete", "Cancella voce (Alt-C)"},
    {LookupTableWindow::Button::Preview, "preview", "Anteprima di stampa (Alt-A)"},
    {LookupTableWindow::Button::Print, "print", "Stampa (Alt-S)"},
    {LookupTableWindow::Button::Exit, "exit", "Uscita (Alt-U)"},
};

} // namespace

// The order counts: load() fills the grid that buildControls() creates and may widen it, so the
// size is fixed last, from the final size hint.
LookupTableWindow::LookupTableWindow(LookupTableConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)) {
    buildControls();
    load();
    setFixedSize(sizeHint());
}

void LookupTableWindow::buildControls() {
    setWindowTitle(m_config.caption);
    ui::makeFixedChild(this);
    if (m_config.background) {
        QPalette look = palette();
        look.setColor(QPalette::Window, *m_config.background);
        setPalette(look);
        setAutoFillBackground(true);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);

    m_toolBar = new ui::ToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("SSPanel1"));
    for (const ToolButtonDesign& design : ToolButtons) {
        const int index = int(design.button);
        const QIcon picture = *design.icon ? ui::icon(QString::fromLatin1(design.icon)) : ui::pencilIcon();
        QToolButton* button = m_toolBar->addButton(index, picture, QString::fromUtf8(design.tooltip));
        button->setObjectName(QStringLiteral("bottone_%1").arg(index));
    }
    m_toolBar->addStretch();
    connect(m_toolBar, &ui::ToolBar::clicked, this, &LookupTableWindow::onToolBar);
    column->addWidget(m_toolBar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(8);
    body->addWidget(buildFrame());
    buildGrid();
    body->addWidget(m_grid);
    column->addLayout(body);

    // Has to exist before setMode() below, which reads and writes its text.
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();

    ui::applyFieldLook(this);
    // Comes after the frame, the grid and the marker are built, since it uses all three, and after
    // the general field look, so that the browsing colour is the one that stays.
    setMode(Mode::Browsing);
    // eventFilter() selects the text of whichever entry field it hears from without looking at the
    // flag, so the choice is made here, by installing it only where selectAllOnEntry is set.
    for (int i = 0; i < m_text1.size(); ++i) {
        if (m_config.fields[i].selectAllOnEntry) m_text1[i]->installEventFilter(this);
    }
}

QWidget* LookupTableWindow::buildFrame() {
    m_frame = new QGroupBox(QStringLiteral("Dati"), this);
    m_frame->setObjectName(QStringLiteral("frame"));
    // A disabled frame only stops input: its caption and labels stay as readable as when enabled.
    QPalette readable = m_frame->palette();
    readable.setColor(QPalette::Disabled, QPalette::WindowText,
                      readable.color(QPalette::Active, QPalette::WindowText));
    m_frame->setPalette(readable);

    auto* grid = new QGridLayout(m_frame);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);

    QHBoxLayout* row = nullptr;
    // Counts rows of the layout, not fields: three fields of which the second is set to sameRow
    // take rows 0, 0 and 1.
    int rowIndex = -1;
    for (int i = 0; i < m_config.fields.size(); ++i) {
        const LookupField& design = m_config.fields[i];
        auto* label = new QLabel(design.label, m_frame);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        auto* edit = new QLineEdit(m_frame);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_form.bind({.control = edit,
                     .field = design.column,
                     .filter = design.filter,
                     .maxLength = design.maxLength});
        // A width of 0 leaves the field to the layout.
        if (design.widthTwips > 0) edit->setFixedWidth(ui::twips(design.widthTwips));
        if (design.centred) edit->setAlignment(Qt::AlignCenter);
        label->setBuddy(edit);
        m_label1 << label;
        m_text1 << edit;

        // The first field has no row to join, so it opens one even when sameRow is set.
        if (design.sameRow && row) {
            row->addSpacing(12);
            row->addWidget(label);
            row->addWidget(edit);
            continue;
        }
        // Closes the row before with a stretch, which keeps its fields at the left; the last row
        // gets its own after the loop.
        if (row) row->addStretch();
        row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(edit);
        ++rowIndex;
        grid->addWidget(label, rowIndex, 0);
        grid->addLayout(row, rowIndex, 1);
    }
    if (row) row->addStretch();

    // Save and Cancel stand at the right of the last row.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    const struct {
        int index;
        QStyle::StandardPixmap icon; // a check mark and a cross
        QString tooltip;
        QKeySequence key;
    } designs[] = {
        {1, QStyle::SP_DialogApplyButton, QStringLiteral("Salva la voce (Alt-O)"),
         QKeySequence(QStringLiteral("Alt+O"))},
        {0, QStyle::SP_DialogCancelButton, QStringLiteral("Interrompe l'operazione  (Alt-X)"),
         QKeySequence(QStringLiteral("Alt+X"))},
    };
    // Makes room for both buttons first, because the loop stores by index and Save, with index 1,
    // comes before Cancel, with index 0.
    m_command3d1 = {nullptr, nullptr};
    for (const auto& d : designs) {
        auto* button = new QToolButton(m_frame);
        button->setObjectName(QStringLiteral("Command3d1_%1").arg(d.index));
        button->setIcon(QApplication::style()->standardIcon(d.icon));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(ui::twips(525), ui::twips(330) + 2);
        button->setToolTip(d.tooltip);
        // The buttons are children of the frame, so while browsing they are disabled with it and
        // their shortcuts do nothing.
        button->setShortcut(d.key);
        buttons->addWidget(button);
        m_command3d1[d.index] = button;
    }
    connect(m_command3d1[1], &QToolButton::clicked, this, &LookupTableWindow::save);
    connect(m_command3d1[0], &QToolButton::clicked, this, &LookupTableWindow::cancel);
    // With no fields rowIndex would still be -1, which is no valid row, hence the lower limit of
    // 0.
    grid->addLayout(buttons, qMax(rowIndex, 0), 2, Qt::AlignRight | Qt::AlignVCenter);

    ui::setFrameCaptionFont(m_frame, 9);
    return m_frame;
}

void LookupTableWindow::buildGrid() {
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A lower limit only; load() raises it when the columns need more room.
    m_grid->setMinimumWidth(ui::twips(m_config.gridWidthTwips));
    m_grid->setFixedHeight(ui::twips(GridHeightTwips));
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

void LookupTableWindow::load() {
    db::DatabasePtr database = db::Database::open(schema::kAmbrevoFile);
    // Two recordsets on one table: the search in isDuplicate() moves m_data2, so the row selected
    // in the grid, which an edit is about to write, stays current in m_data1.
    m_data1 = new db::Recordset(database, m_config.table, {}, this);
    m_data2 = new db::Recordset(database, this);
    m_data2->setRecordSource(m_config.table);

    QList<ui::GridColumn> columns;
    for (const LookupGridColumn& c : m_config.grid) {
        // A column shows its field's texts whole as far as the grid has room.
        const auto field = std::find_if(m_config.fields.begin(), m_config.fields.end(),
                                        [&](const LookupField& f) { return f.column == c.column; });
        // The grid column finds its edit field by column name; one without a field gets length 0.
        columns << ui::GridColumn{.field = c.column,
                                  .title = c.title,
                                  .width = ui::twips(c.widthTwips),
                                  .hidden = c.hidden,
                                  .alignment = Qt::AlignLeft,
                                  .length = field != m_config.fields.end() ? field->maxLength : 0};
    }
    m_model = new ui::RecordsetModel(m_data1, columns, this);
    ui::bindGrid(m_grid, m_model);
    ui::makeMainList(m_grid);
    // The window opens as wide as its columns ask for the rows it shows.
    m_grid->setMinimumWidth(std::max(m_grid->minimumWidth(), ui::gridWidthForColumns(m_grid)));

    m_cri = new report::ReportControl(this);
    m_cri->setReportFileName(m_config.reportFile);
}

// Reached from the toolbar's Exit as well, which calls close(). While an entry is being added or
// modified it asks whether or not anything was typed; a refusal keeps the window, its mode and its
// text and returns to the first field.
void LookupTableWindow::closeEvent(QCloseEvent* event) {
    if (m_mode != Mode::Browsing && !ui::Messages::ask(CloseQuestion)) {
        event->ignore();
        m_text1[0]->setFocus();
        return;
    }
    event->accept();
}

bool LookupTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && m_text1.contains(edit)) {
            // A mouse click places the cursor after the focus arrives; select once more afterwards.
            edit->selectAll();
            // Passing the field as context drops the pending call if the field is destroyed before
            // it runs.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
    }
    // The event is only watched, so it goes on to the field, which still handles its focus as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void LookupTableWindow::onToolBar(int index) {
    // The index is the number buildControls() gave the button, so it converts straight back to the
    // enum; a number without a case does nothing.
    switch (Button(index)) {
    case Button::Delete:
        deleteEntry();
        break;
    case Button::Print:
        printReport();
        break;
    case Button::Exit:
        close();
        break;
    case Button::Preview:
        previewReport();
        break;
    case Button::New:
        newEntry();
        break;
    case Button::Modify:
        modify();
        break;
    }
}

// The shared condition of Modify, Delete, Preview and Print: no edit under way, and a current row
// in a table that isn't empty.
bool LookupTableWindow::browsingWithRows() const {
    return m_mode == Mode::Browsing && m_data1->recordCount() > 0 && m_data1->hasCurrent();
}

// Needs no clearing of the fields: they start out empty, and backToBrowsing() empties them after
// each edit.
void LookupTableWindow::newEntry() {
    if (m_mode != Mode::Browsing) return;
    setMode(Mode::Adding);
    m_text1[0]->setFocus();
}

void LookupTableWindow::modify() {
    if (!browsingWithRows()) return;
    m_form.load(*m_data1);
    // Kept from the stored row, so that isDuplicate() can tell the entry's own value from a clash
    // once the field has been changed.
    m_keyBeforeModify = m_data1->text(m_config.fields[m_config.duplicateField].column);
    setMode(Mode::Modifying);
    // Only possible after setMode(), because a field in a disabled frame can't take the focus.
    m_text1[0]->setFocus();
}

void LookupTableWindow::setMode(Mode mode) {
    m_mode = mode;
    const bool editing = mode != Mode::Browsing;
    // The grid first: disabling the frame hands the focus on, and leaving a field repaints it, so
    // the fields are painted last.
    m_grid->setEnabled(!editing);
    // Takes the entry fields and the Save and Cancel buttons with it, as they are all its
    // children.
    m_frame->setEnabled(editing);
    // "" until the first entry or change, "new" while adding, "old" from then on.
    if (mode == Mode::Adding)
        m_text2->setText(QStringLiteral("new"));
    else if (editing || !m_text2->text().isEmpty())
        m_text2->setText(QStringLiteral("old"));
    paintFields(editing ? ui::restingFieldColour : BrowsingFieldColour);
}

// Tells whether the typed value is already in the table, by the rule set in the configuration.
// When modifying, a match that equals the value the row had before the edit doesn't count, so an
// entry can be saved with its key unchanged or, under WholeText, with only its letter case
// changed.
bool LookupTableWindow::isDuplicate(const QString& typed) {
    const QString column = m_config.fields[m_config.duplicateField].column;
    // Reads the table again, so that rows stored since the last search are compared too.
    m_data2->refresh();
    bool found = false;
    if (m_config.duplicateRule == DuplicateRule::Literal) {
        found = m_data2->findFirst(QStringLiteral("[%1] = ?").arg(column), {typed});
    } else {
        // What the user typed matches only itself, except an apostrophe, which matches any one
        // character (so a stored apostrophe is found whatever the engine does with quotes).
        Modulo1::ricerca = Modulo1::SostituisciApici(db::likeLiteral(typed));
        // The wildcards are made literal before the apostrophe is replaced; the other way round,
        // the replacement's own wildcard would be made literal as well. Typing "dell'olio" thus
        // finds "dell'olio" and also "dell-olio".
        found = m_data2->findFirst(QStringLiteral("[%1] like ?").arg(column), {Modulo1::ricerca});
    }
    if (!found) return false;
    if (m_mode == Mode::Modifying) {
        const bool ownValue = m_config.duplicateRule == DuplicateRule::Literal
                                  ? typed == m_keyBeforeModify
                                  : db::sameText(typed, m_keyBeforeModify);
        if (ownValue) return false;
    }
    return true;
}

// Checks the required field, then the duplicate, and only then writes. A failed check leaves the
// mode and the typed text alone and puts the cursor in the field concerned.
void LookupTableWindow::save() {
    if (m_mode == Mode::Browsing) return;
    QLineEdit* required = m_text1[m_config.requiredField];
    if (required->text().isEmpty()) {
        ui::Messages::refuse(m_config.requiredMessage);
        required->setFocus();
        return;
    }
    QLineEdit* key = m_text1[m_config.duplicateField];
    if (isDuplicate(key->text())) {
        ui::Messages::refuse(DuplicateMessage);
        key->setFocus();
        return;
    }

    // The row is opened as new or for editing, filled from the fields and then committed. If a
    // step throws, row is destroyed before the handler runs, so the handler no longer has an edit
    // object to deal with.
    try {
        db::RowEdit row(*m_data1,
                        m_mode == Mode::Adding ? db::RowEdit::Kind::AddNew : db::RowEdit::Kind::Edit);
        m_form.store(*m_data1);
        row.commit();
    } catch (const db::DbError& error) {
        if (error.number() == db::err::DuplicateKey) {
            // The table's unique index refused the row: nothing was stored.
            ui::Messages::refuse(DuplicateMessage);
            backToBrowsing();
            return;
        }
        // Other errors leave the window in its editing mode with the text still in the fields, so
        // the user can correct it and save again or cancel.
        if (!m_config.silentWriteErrors) ui::Messages::refuse(error.text());
        return;
    }
    // Brings the stored row into the grid before the grid is enabled again.
    m_data1->refresh();
    backToBrowsing();
}

// Drops the typed text without asking, unlike closing the window.
void LookupTableWindow::cancel() {
    if (m_mode == Mode::Browsing) return;
    backToBrowsing();
}

// The common end of a save, a cancel and a refused duplicate key. The grid gets the focus last,
// since setMode() has to enable it first.
void LookupTableWindow::backToBrowsing() {
    m_form.clear();
    setMode(Mode::Browsing);
    m_grid->setFocus();
}

void LookupTableWindow::paintFields(const QColor& colour) {
    for (QLineEdit* edit : std::as_const(m_text1))
        ui::paintField(edit, colour);
}

void LookupTableWindow::deleteEntry() {
    if (!browsingWithRows()) return;
    // Read before the deletion, while the row is still current. For an entry "Olio" the default
    // question reads "Cancello voce Olio ?".
    const QString name = m_data1->text(m_config.fields[m_config.duplicateField].column);
    if (!ui::Messages::ask(m_config.deleteQuestion + name + QStringLiteral(" ?"))) return;
    try {
        m_data1->deleteRow();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        // The deletion failed, so the rows are read again to show what the table really holds.
        m_data1->refresh();
        return;
    }
    ui::Messages::done(m_config.deletedMessage);
    m_data1->refresh();
}

void LookupTableWindow::previewReport() {
    if (!browsingWithRows()) return;
    report::preview(*m_cri);
}

// Uses the same report control as the preview, with the report file that load() set, and likewise
// does nothing during an edit or without a current row.
void LookupTableWindow::printReport() {
    if (!browsingWithRows()) return;
    report::print(*m_cri, {.ask = false, .closePreview = true});
}

} // namespace tables
