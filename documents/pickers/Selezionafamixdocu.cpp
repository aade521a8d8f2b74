/*
 * Adds to the article picker a second list, with the components of the current composite, and a
 * quantity field. Whenever the composite list changes its current row or is reset, the components
 * are queried again by the composite's id. Sorting and the "containing" search give the base list
 * a new source, while the plain search looks within the rows it has. Confirming puts the typed
 * quantity into the base class's request and adds the current row. Searching within the list and
 * confirming both wait for it to be read.
 */
#include "documents/pickers/Selezionafamixdocu.h"

#include "platform/db/Recordset.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace pickers {

Selezionafamixdocu::Selezionafamixdocu(QWidget* parent)
    : Selezionaartixdocu(
          {.caption = "Seleziona Famiglia x Documenti", .listCaption = "Famiglia", .composite = true},
          parent) {
    // Creates Data2 and the connections, so it has to come before the read. The connections report
    // only later changes; a composite that is already current is picked up by the direct call that
    // follows.
    buildControls();
    readComponents();
}

void Selezionafamixdocu::buildControls() {
    model()->setColumns({
        {.field = QStringLiteral("id articolo"), .title = QStringLiteral("id articolo"), .hidden = true},
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 110},
        {.field = QStringLiteral("descrizione"), .title = QStringLiteral("Descrizione"), .width = 200},
        {.field = QStringLiteral("iva"), .title = QStringLiteral("IVA"), .width = 45},
        {.field = QStringLiteral("unita"), .title = QStringLiteral("Unità"), .width = 45},
        {.field = QStringLiteral("InLire"), .title = QStringLiteral("In Lire"), .width = 50},
        {.field = QStringLiteral("costo"), .title = QStringLiteral("Costo in Lire"), .width = 90},
        {.field = QStringLiteral("costoeuro"), .title = QStringLiteral("Costo in Euro"), .width = 90},
        {.field = QStringLiteral("esistenza"), .title = QStringLiteral("Esistenza"), .width = 70},
    });

    const QString tip = QStringLiteral("Qtà di famiglie da inserire nel documento");
    auto* label = new QLabel(QStringLiteral("Quantità"), strip());
    label->setObjectName(QStringLiteral("Label1"));
    label->setToolTip(tip);
    Text4 = new QLineEdit(QStringLiteral("1"), strip());
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setToolTip(tip);
    Text4->setMaxLength(3);
    Text4->setFixedWidth(45);
    Text4->setAlignment(Qt::AlignRight);
    // Typing can leave only an empty field or one to three digits, so 0 to 999 with no sign or
    // decimals. The empty case is allowed here and turned into 1 by confirm().
    Text4->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Text4));
    QPalette grey = Text4->palette();
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    Text4->setPalette(grey);
    // The stretch that closes the strip stays last.
    auto* row = static_cast<QHBoxLayout*>(strip()->layout());
    // With four items in the row, the label goes in at index 3, the count becomes five, and the
    // field goes in at index 4: label, field, stretch.
    row->insertWidget(row->count() - 1, label);
    row->insertWidget(row->count() - 1, Text4);

    auto* frame = new QGroupBox(QStringLiteral("Articoli della Famiglia"), this);
    auto* layout = new QVBoxLayout(frame);
    grid1 = new QTableView(frame);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1->horizontalHeader()->setStretchLastSection(true);
    grid1->setMinimumHeight(200);
    layout->addWidget(grid1);
    body()->addWidget(frame, 2);

    // Starts without a record source; readComponents() gives it one as soon as a composite is
    // current.
    Data2 = new db::Recordset(databasePtr(), this);
    auto* components = new ui::RecordsetModel(
        Data2,
        {{.field = QStringLiteral("Codice"), .title = QStringLiteral("Codice"), .width = 110},
         {.field = QStringLiteral("Descrizione"), .title = QStringLiteral("Descrizione"), .width = 300},
         {.field = QStringLiteral("Unità"), .title = QStringLiteral("Unità"), .width = 50}},
        this);
    ui::bindGrid(grid1, components);
    // The components follow the current composite, whatever made it current.
    connect(Data1, &db::Recordset::currentChanged, this, [this] { readComponents(); });
    // With `this` as context, Qt drops the connection when the picker is destroyed.
    connect(Data1, &db::Recordset::reset, this, [this] { readComponents(); });
}

void Selezionafamixdocu::readComponents() {
    // While the list is empty (or still to be read) the components shown stay.
    if (!Data1->hasCurrent()) return;
    const qint64 composite = Data1->field(QStringLiteral("id articolo")).toLongLong();
    // The id travels as a parameter, not as part of the text, so the same statement serves every
    // composite. The order clause keeps the components in the sequence of [ID Suo].
    Data2->setRecordSource(
        QStringLiteral("Select * from articoli_famiglia where [id articolo]=? order by [ID Suo]"),
        {composite});
    Data2->refresh();
}

// The busy pointer is a local object, so it lasts as long as the call to setSource() and ends with
// the function.
void Selezionafamixdocu::sort(Source source) {
    ui::BusyPointer hourglass(this);
    setSource(source);
}

// Works in two ways. With Check1 ticked the list gets a new source holding the matches; otherwise
// the list stays and the first description that begins with the text is looked for. A text that
// SostituisciApici leaves as "VITE" is searched as "VITE*".
void Selezionafamixdocu::searchByDescription() {
    if (!mayHoldRows()) return;
    const QString typed = ui::inputText(QStringLiteral("Ricerca per descrizione"),
                                        QStringLiteral("Immettere descrizione da ricercare"), 50);
    // An empty answer leaves the list and its current row as they are.
    if (typed.isEmpty()) return;
    const QString pattern = Modulo1::SostituisciApici(typed);
    if (Check1->isChecked()) {
        setSource(Source::Containing, pattern);
        return;
    }
    // Within the list as it stands: its order and its filter, once it is read.
    whenRead([this, pattern] {
        // An empty list ends the search without a word; the message is for a list that has rows
        // but no match.
        if (Data1->recordCount() == 0) return;
        if (!Data1->findFirst(QStringLiteral("[descrizione] like ?"), {pattern + u'*'}))
            ui::Messages::refuse(QStringLiteral("Articolo non presente in archivio !"));
    });
}

void Selezionafamixdocu::confirm() {
    // Written back into the field, so the user sees the quantity that is used.
    if (Text4->text().isEmpty()) Text4->setText(QStringLiteral("1"));
    PickRequest r = request();
    r.quantity = quantityOf(Text4->text());
    // The request is copied into the lambda because it may run after this function has returned.
    // The quantity is therefore the one shown when the user confirmed, even if the field changes
    // before the list is read.
    whenRead([this, r] {
        // Without rows there is no current composite to add, so the confirmation does nothing.
        if (Data1->recordCount() == 0) return;
        addCurrent(r);
    });
}

} // namespace pickers
