/*
 * Shows the running system time in a small dialog and lets the user set a new one. A timer
 * refreshes the read-only display every second, independently of the entry field. confirm() checks
 * the entry in stages, first its shape, then its digits and ranges, and only then changes the
 * system clock. A refusal at any stage reports the reason and returns the focus to the entry, with
 * the dialog still open.
 */
#include "shell/loriolo.h"

#include "platform/system/SystemClock.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "shell/Lamain.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The numeric value of two characters of "hh.mm.ss"; -1 when they are not two digits.
int twoDigits(const QString& text, int from) {
    // mid() returns fewer characters near the end of the text, so the size is checked before the
    // characters are read.
    const QString part = text.mid(from, 2);
    if (part.size() != 2 || !part[0].isDigit() || !part[1].isDigit()) return -1;
    return part.toInt();
}

} // namespace

loriolo::loriolo(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Orologio"));

    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    SSPanel1->setLineWidth(2);

    Text1 = new QLineEdit(SSPanel1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // Keeps the display out of the tab order, so typing goes to the entry field.
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setAlignment(Qt::AlignCenter);
    // The clock's rounded hand where the machine has it, else the ordinary sans-serif face.
    QFont digits = font();
    if (QFontDatabase::families().contains(QStringLiteral("Comic Sans MS")))
        digits.setFamily(QStringLiteral("Comic Sans MS"));
    digits.setPointSizeF(27.75);
    digits.setBold(true);
    Text1->setFont(digits);
    QPalette display = Text1->palette();
    display.setColor(QPalette::Base, Qt::black);
    display.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    Text1->setPalette(display);
    // Measured after the large font is set, so the full time fits; the extra 40 leaves room for
    // the frame and margins.
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00")) + 40);
    auto* panel = new QVBoxLayout(SSPanel1);
    panel->addWidget(Text1);

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignCenter);
    ui::setKeyFilter(Text2, ui::KeyFilter::Time, 8);
    QPalette entry = Text2->palette();
    entry.setColor(QPalette::Base, ui::focusedFieldColour);
    Text2->setPalette(entry);

    bottone = ui::createDialogButtons(this, QStringLiteral("Conferma il nuovo orario (Alt-O)"),
                                      QStringLiteral("Annulla la selezione (Alt-X)"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Nuovo orario"), this));
    row->addWidget(Text2, 1);
    row->addWidget(bottone[0]);
    row->addWidget(bottone[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel1);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &loriolo::showCurrentTime);
    connect(bottone[0], &QPushButton::clicked, this, &loriolo::confirm);
    connect(bottone[1], &QPushButton::clicked, this, &loriolo::reject);

    // Fills the display at once; the first tick comes only after a second.
    showCurrentTime();
    Timer1->start();
}

void loriolo::showCurrentTime() {
    // The clock is read afresh on each tick instead of adding a second, so late ticks cause no
    // drift and a changed time shows by itself.
    Text1->setText(QTime::currentTime().toString(QStringLiteral("HH.mm.ss")));
}

void loriolo::refuse(const QString& message) {
    ui::Messages::refuse(message);
    Text2->setFocus();
}

void loriolo::confirm() {
    const QString text = Text2->text();
    // Confirming an empty entry counts as cancelling, not as an error.
    if (text.isEmpty()) {
        reject();
        return;
    }
    // The length is tested first, because reading positions 2 and 5 of a shorter text would run
    // past its end.
    if (text.size() < 8 || text[2] != u'.' || text[5] != u'.') {
        refuse(QStringLiteral("Inserire l'ora nel formato hh.mm.ss"));
        return;
    }
    // "1..30.00" has full stops at 2 and 5 and gets this far, but its first part "1." gives -1 and
    // is refused below. "23.59.59" passes; "24.00.00" does not.
    const int hours = twoDigits(text, 0);
    const int minutes = twoDigits(text, 3);
    const int seconds = twoDigits(text, 6);
    // A full stop where a digit belongs is no time either.
    if (hours < 0 || minutes < 0 || seconds < 0 || hours > 23 || minutes > 59 || seconds > 59) {
        refuse(QStringLiteral("Orario in formato errato !"));
        return;
    }
    // The system can refuse the change, for instance when the user lacks the right to set the
    // clock; the entry then stays for another try.
    if (!sys::SystemClock::setTime(QTime(hours, minutes, seconds))) {
        refuse(QStringLiteral("Impossibile modificare l'ora del sistema."));
        return;
    }
    // Reached only after the clock was really changed; without a main window this step is skipped.
    if (shell::Lamain* main = shell::Lamain::instance()) main->restoreLiveTime();
    accept();
}

void loriolo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show centres the dialog and sets the focus, so a dialog moved by the user and
    // shown again keeps its place.
    if (m_centred) return;
    m_centred = true;
    ui::centreOnScreen(this);
    Text2->setFocus();
}
