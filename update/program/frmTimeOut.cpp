/*
 * Builds a small fixed-size warning with two buttons and reports the user's answer through signals
 * alone. The end button emits terminateRequested and leaves the window open; the other one hides
 * it. Hiding by any route passes through hideEvent, which emits hidden. Colours and message are
 * set at each show, so one window can serve repeatedly.
 */
#include "update/program/frmTimeOut.h"

#include "update/program/Pictures.h"
#include "update/shared/Texts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace liveupdate;

frmTimeOut::frmTimeOut(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmTimeOut"));
    setWindowTitle(QStringLiteral("frmTimeOut"));
    setFixedSize(378, 142);
    // Non-modal, so the download's window stays usable behind the warning.
    setModal(false);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(9, 10, 32, 32);
    Image1->setPixmap(pictures::warning());
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(53, 6, 318, 98);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    btnTermina = new QPushButton(QStringLiteral("Termina"), this);
    btnTermina->setObjectName(QStringLiteral("btnTermina"));
    btnTermina->setGeometry(99, 108, 75, 25);
    btnTermina->setDefault(true);
    btnAttendi = new QPushButton(QStringLiteral("Attendi"), this);
    btnAttendi->setObjectName(QStringLiteral("btnAttendi"));
    btnAttendi->setGeometry(203, 108, 75, 25);
    connect(btnTermina, &QPushButton::clicked, this, &frmTimeOut::terminateRequested);
    connect(btnAttendi, &QPushButton::clicked, this, &QDialog::hide);
}

void frmTimeOut::showEvent(QShowEvent* event) {
    if (parentWidget()) setPalette(parentWidget()->palette());
    QApplication::beep();
    // The first 2 is the minutes of silence so far, the second the minutes still to wait. They are
    // only words here: no timer runs in this class.
    Label1->setText(text(txt::ServerSilent, {QStringLiteral("2"), QStringLiteral("2")}));
    btnTermina->setFocus();
    QDialog::showEvent(event);
}

void frmTimeOut::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit hidden();
}
