/*
 * Enters or changes one component row of a composite article in a small form. The record set and
 * the composite's id must be handed over through setComponents before the first showing, because
 * that showing fills the unit list from the record set's database and confirm later writes through
 * the same record set. Confirm checks the fields in turn, writes the row as a new or an edited one
 * by the mode text in Text2, and then either empties the form for another component or closes it.
 */
#include "products/immiartfam.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/money/Money.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "products/ArticleSearch.h"
#include "products/ListCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace products {

immiartfam::immiartfam(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Immissione/Modifica articolo nella Famiglia"));
    auto* frame = new QGroupBox(QStringLiteral("Scheda Articolo"), this);
    auto* grid = new QGridLayout(frame);
    Text1[0] = new QLineEdit(frame);
    Text1[0]->setObjectName(QStringLiteral("Text1_0"));
    ui::setKeyFilter(Text1[0], ui::KeyFilter::DigitsUpper, 18);
    Text1_1 = createDescriptionField(frame);
    combo[1] = new ListCombo({QStringLiteral("Descrizione"), QStringLiteral("Commento")}, frame);
    combo[1]->setObjectName(QStringLiteral("combo_1"));
    ui::setMaxLength(combo[1]->lineEdit(), 3);
    Text1[2] = new QLineEdit(frame);
    Text1[2]->setObjectName(QStringLiteral("Text1_2"));
    Text1[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setKeyFilter(Text1[2], ui::KeyFilter::DigitsComma, 12);
    // The signal reports focus changes in the whole application, hence the test on the quantity
    // field. Selecting waits for the next turn of the event loop, because a mouse press that
    // brings the focus sets the cursor afterwards and would drop the selection.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Text1[2]) QTimer::singleShot(0, Text1[2], [this] { Text1[2]->selectAll(); });
    });

    grid->addWidget(new QLabel(QStringLiteral("Codice"), frame), 0, 0);
    grid->addWidget(Text1[0], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Descrizione"), frame), 1, 0, Qt::AlignTop);
    grid->addWidget(Text1_1, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Unità di misura"), frame), 2, 0);
    grid->addWidget(combo[1], 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Quantità"), frame), 2, 2);
    grid->addWidget(Text1[2], 2, 3);

    const EntryParts parts = layOutEntryDialog(this, frame);
    bottone = parts.bottone;
    Text2 = parts.Text2;
    connect(bottone[0], &QPushButton::clicked, this, &immiartfam::confirm);
    ui::applyFieldLook(this);
}

void immiartfam::setComponents(db::Recordset* data2, qint64 compositeId) {
    m_data2 = data2;
    m_compositeId = compositeId;
}

void immiartfam::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event comes again when the dialog is reopened, so the flag keeps the list, the
    // position and the focus as the first showing left them.
    if (m_centred) return;
    m_centred = true;
    if (m_data2)
        combo[1]->fill(m_data2->databasePtr(),
                       QStringLiteral("Select [descrizione], [commento] from [Unita]"));
    ui::centreOnScreen(this);
    Text1[0]->setFocus();
}

void immiartfam::confirm() {
    for (QWidget* field : {static_cast<QWidget*>(Text1[0]), static_cast<QWidget*>(Text1_1),
                           static_cast<QWidget*>(Text1[2]), static_cast<QWidget*>(combo[1])})
        paintField(field, ui::restingFieldColour);
    const struct {
        QWidget* field;
        bool missing;
        const char* message;
    } checks[] = {
        {Text1[0], Text1[0]->text().isEmpty(), "Inserire il Codice Articolo !"},
        {Text1_1, Text1_1->toPlainText().isEmpty(), "Inserire la Descrizione Articolo !"},
        // A quantity that does not read as a number is no quantity.
        {Text1[2], !money::isNumber(Text1[2]->text()), "Inserire Quantità !"},
    };
    // The first missing entry in table order is reported and gets the focus, and nothing is
    // written. The unit is not in the table, so it may stay empty.
    for (const auto& c : checks) {
        if (!c.missing) continue;
        ui::Messages::refuse(QString::fromUtf8(c.message));
        c.field->setFocus();
        return;
    }
    if (!m_data2) return;
    const bool adding = Text2->text() == QLatin1String("nuovo");
    try {
        db::RowEdit component(*m_data2, adding ? db::RowEdit::Kind::AddNew : db::RowEdit::Kind::Edit);
        component->setField(QStringLiteral("ID Articolo"), m_compositeId);
        component->setField(QStringLiteral("Codice"), Text1[0]->text());
        component->setField(QStringLiteral("Descrizione"), Text1_1->toPlainText());
        component->setField(QStringLiteral("Unità"), combo[1]->currentText());
        // Set on new rows only; an edited row keeps the value it already has.
        if (adding) component->setField(QStringLiteral("Rifarticolo"), 0);
        // The result is dereferenced without a test because the checks above have already turned
        // away a quantity that is not a number.
        component->setField(QStringLiteral("Qtà"), *money::parseNumber(Text1[2]->text()));
        component.commit();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(QStringLiteral("Impossibile memorizzare l'articolo: ") + error.text());
        return;
    }
    ui::Messages::done(QStringLiteral("Articolo memorizzato nella Famiglia !"));
    if (!adding) {
        accept();
        return;
    }
    // The mode text is left alone, so the next confirm adds another row. The quantity restarts at
    // "0", which passes the number check: left untouched, it is stored as 0.
    Text1[0]->clear();
    Text1_1->clear();
    combo[1]->setEditText(QString());
    Text1[2]->setText(QStringLiteral("0"));
    Text1[0]->setFocus();
}

} // namespace products
