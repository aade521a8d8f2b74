/*
 * Edits one address-book entry in eleven fields and writes them to a recordset lent by the caller.
 * The hidden Text1 carries the mode: "old" updates the recordset's current row and closes the
 * dialog, "new" adds a row and empties the fields for the next one, and other text makes saving do
 * nothing. The caller must call setTarget() before a save and set the mode before the dialog is
 * shown. A callback lets the caller read its list again when the entry changes or the user leaves.
 */
#include "contacts/datirubrica.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace contacts {

namespace {

// The eleven fields: the column each writes, in the order they are written, and its length.
struct EntryField {
    // Position in `testo` and suffix of the widget's object name; it is independent of the order
    // of writing, as 7 comes before 5 in the table.
    int index;
    const char* field;
    // Limits what can be typed and also sets the width of the field.
    int maxLength;
};
const std::array<EntryField, 11> Fields{{
    {0, "nominativo", 50},
    {1, "indirizzo", 40},
    {2, "citta", 30},
    {3, "cap", 6},
    {4, "pr", 2},
    {7, "nazione", 25},
    {5, "tel", 20},
    {6, "fax", 20},
    {8, "contatto", 20},
    {9, "telcont", 20},
    {10, "email", 50},
}};

} // namespace

datirubrica::datirubrica(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Aggiunta / Modifica Nominativo"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    for (const EntryField& f : Fields) {
        testo[f.index] = new QLineEdit(this);
        testo[f.index]->setObjectName(QStringLiteral("testo_%1").arg(f.index));
        // Only the name (0) and the province (4) are typed in capitals.
        const bool capitals = f.index == 0 || f.index == 4;
        ui::setKeyFilter(testo[f.index], capitals ? ui::KeyFilter::UpperCase : ui::KeyFilter::Free,
                         f.maxLength);
        // The width is counted for at least 4 characters: the province admits 2 but gets room for
        // 4, while the name keeps its 50.
        testo[f.index]->setFixedWidth(ui::ordinaryFieldWidth(testo[f.index], std::max(f.maxLength, 4)));
    }
    auto* grid = new QGridLayout;
    // Each call takes the next row of the grid, label in column 0 and controls in column 1. The
    // closing stretch keeps the fixed-width fields to the left.
    auto row = [&](const QString& label, QList<QWidget*> controls) {
        const int r = grid->rowCount();
        grid->addWidget(new QLabel(label, this), r, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* w : controls)
            line->addWidget(w);
        line->addStretch();
        grid->addLayout(line, r, 1);
    };
    SSCommand1 = new QPushButton(QStringLiteral("Op&zioni"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setToolTip(QStringLiteral("Inserisce i dati preimpostati nei campi Città-Cap-Pr"));
    row(QStringLiteral("Nominativo"), {testo[0]});
    row(QStringLiteral("Indirizzo"), {testo[1]});
    row(QStringLiteral("Città /CAP /Pr"), {testo[2], testo[3], testo[4], SSCommand1});
    row(QStringLiteral("Nazione"), {testo[7]});
    row(QStringLiteral("Telefono"), {testo[5]});
    row(QStringLiteral("Telefax"), {testo[6]});
    row(QStringLiteral("Contatto"), {testo[8]});
    row(QStringLiteral("Telefono"), {testo[9]});
    row(QStringLiteral("E-Mail"), {testo[10]});

    auto* buttons = new QHBoxLayout;
    const std::array<std::pair<const char*, const char*>, 2> look{{
        {"cancel", "Interrompe l'operazione e esce (Alt-X)"},
        {"ok", "Salva il nominativo e attende (Alt-O)"},
    }};
    buttons->addStretch();
    // Button 1 saves and button 0 leaves; going through them as 1, 0 puts the save button first
    // without changing the numbers.
    for (int i : {1, 0}) {
        Command3d1[i] = new QToolButton(this);
        Command3d1[i]->setObjectName(QStringLiteral("Command3d1_%1").arg(i));
        Command3d1[i]->setIcon(ui::icon(QLatin1String(look[i].first)));
        Command3d1[i]->setIconSize({32, 32});
        const QString tip = QString::fromUtf8(look[i].second);
        Command3d1[i]->setToolTip(tip);
        // The key comes from the tooltip text, such as "(Alt-O)", so rewording a tooltip can
        // change or lose its shortcut.
        Command3d1[i]->setShortcut(ui::ToolBar::shortcutOf(tip));
        buttons->addWidget(Command3d1[i]);
    }
    connect(Command3d1[1], &QToolButton::clicked, this, &datirubrica::save);
    connect(Command3d1[0], &QToolButton::clicked, this, &datirubrica::leave);
    connect(SSCommand1, &QPushButton::clicked, this, &datirubrica::defaults);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    ui::applyFieldLook(this);
}

// The recordset is held by plain pointer and not owned, so it must stay alive while the dialog can
// save. The callback may be empty; it is tested before each call.
void datirubrica::setTarget(db::Recordset* records, std::function<void()> reread) {
    m_records = records;
    m_reread = std::move(reread);
}

void datirubrica::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A stored name is never changed here.
    if (Text1->text() == QLatin1String("old")) testo[0]->setEnabled(false);
}

void datirubrica::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
}

// With Edit the values go to the row that is current in m_records, so the caller must not move it
// while the dialog is open. All eleven fields are written, changed or not, and an empty field is
// written as empty text. save() has already checked that m_records is set.
void datirubrica::write(db::RowEdit::Kind kind) {
    db::RowEdit entry(*m_records, kind);
    for (const EntryField& f : Fields)
        entry->setField(QLatin1String(f.field), testo[f.index]->text());
    entry.commit();
}

void datirubrica::save() {
    if (!m_records) return;
    const QString mode = Text1->text();
    try {
        // The list is read again only after the write has succeeded, and then the dialog closes.
        // If the write throws, the dialog stays open with the typed text still in it.
        if (mode == QLatin1String("old")) {
            write(db::RowEdit::Kind::Edit);
            ui::Messages::done(QStringLiteral("Nominativo aggiornato e memorizzato"));
            if (m_reread) m_reread();
            accept();
        } else if (mode == QLatin1String("new")) {
            // Only a new entry needs this check, since the name field is disabled when an old one
            // is edited.
            if (testo[0]->text().isEmpty()) {
                ui::Messages::refuse(QStringLiteral("Compilare almeno il campo Nominativo !"));
                testo[0]->setFocus();
                return;
            }
            write(db::RowEdit::Kind::AddNew);
            ui::Messages::done(QStringLiteral("Nominativo memorizzato"));
            // The dialog stays open for another entry, so text and background colour both go back
            // to their resting state. The caller's list is not read again here; that waits until
            // leave().
            for (QLineEdit* field : testo) {
                field->clear();
                QPalette look = field->palette();
                look.setColor(QPalette::Base, ui::restingFieldColour);
                field->setPalette(look);
            }
            testo[0]->setFocus();
        }
    } catch (const db::DbError& error) {
        ui::Messages::refuse(QStringLiteral("Impossibile memorizzare il nominativo: ") + error.text());
    }
}

void datirubrica::leave() {
    if (!ui::Messages::ask(QStringLiteral("Vuoi terminare l'inserimento dei dati ?"))) {
        // Focus goes to the address because the name field may be disabled, as it is in "old"
        // mode.
        testo[1]->setFocus();
        return;
    }
    // Entries added one after another in "new" mode reach the caller's list here, even though the
    // dialog ends as rejected.
    if (m_reread) m_reread();
    reject();
}

// Fills city, postcode, province and country from the first row of `configura`, replacing what was
// typed. If the table has no row, the four fields are emptied.
void datirubrica::defaults() {
    db::Recordset settings(db::Database::open(schema::kAmbrevoFile),
                           QStringLiteral("Select [citta],[cap],[pr],[nazione] from [configura]"));
    const bool any = !settings.eof();
    // The settings' province may be longer than what typing admits.
    ui::setMaxLength(testo[4], 5);
    // The length limit must be raised before the texts are set, because QLineEdit cuts text to its
    // maximum length: under the limit of 2, a province of 4 characters would lose its last two.
    testo[2]->setText(any ? settings.text(QStringLiteral("citta")) : QString());
    testo[3]->setText(any ? settings.text(QStringLiteral("cap")) : QString());
    testo[4]->setText(any ? settings.text(QStringLiteral("pr")) : QString());
    testo[7]->setText(any ? settings.text(QStringLiteral("nazione")) : QString());
    testo[5]->setFocus();
}

} // namespace contacts
