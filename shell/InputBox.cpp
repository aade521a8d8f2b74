/*
 * Lays out a small prompt dialog whose answer travels through the global Modulo1::testoinput
 * instead of a return value. Confirming and cancelling both write that global before QDialog
 * finishes the dialog, so the answer is in place when the result is known. The next input box to
 * finish overwrites it, so a caller has to take the text before opening another.
 */
#include "shell/InputBox.h"

#include "platform/system/Modulo1.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

InputBox::InputBox(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("    "));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, ui::restingFieldColour);
    setPalette(grey);
    setAutoFillBackground(true);

    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setTextFormat(Qt::PlainText);
    Label->setWordWrap(true);
    testo = new QLineEdit(this);
    testo->setObjectName(QStringLiteral("testo"));
    testo->setMinimumWidth(320);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    bottone = ui::createDialogButtons(this, QStringLiteral("Conferma la selezione (Alt-O)"),
                                      QStringLiteral("Annulla la selezione (Alt-X)"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Image1);
    buttons->addStretch();
    buttons->addWidget(bottone[0]);
    buttons->addWidget(bottone[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(testo);
    layout->addLayout(buttons);
    // The dialog follows the size hint of its layout: a longer prompt makes it grow, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::applyFieldLook(this);
    connect(testo, &QLineEdit::returnPressed, this, &InputBox::confirm);
    connect(bottone[0], &QPushButton::clicked, this, &InputBox::confirm);
    connect(bottone[1], &QPushButton::clicked, this, &InputBox::reject);
}

void InputBox::confirm() {
    Modulo1::testoinput = testo->text();
    accept();
}

// Being the override of QDialog's virtual function, this also runs when the window's close box is
// used, so that way out empties the answer too.
void InputBox::reject() {
    Modulo1::testoinput.clear();
    testo->clear();
    QDialog::reject();
}

void InputBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Stopped here because QDialog's own handler would turn Escape into a reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InputBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing centres the dialog; shown again, it keeps the place the user gave it.
    if (m_centred) return;
    m_centred = true;
    ui::centreOnScreen(this);
    testo->setFocus();
}
