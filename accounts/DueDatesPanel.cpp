/*
 * Checks up to four due dates against a document date and a total, and moves a remaining amount as
 * they are ticked. The event filter turns focus moves into checks: leaving a box runs leaveDate or
 * leaveAmount, while checkAll repeats the tests in one go for the caller. The document date,
 * total, remaining and currency boxes belong to the caller and are read afresh at each check, so
 * they must outlive the panel's use of them. m_checking keeps the focus moves of a refusal from
 * starting further checks.
 */
#include "accounts/DueDatesPanel.h"

#include "accounts/Amounts.h"
#include "accounts/DialogSupport.h"
#include "platform/money/Money.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace accounts {

namespace {

const QString NotADate = QStringLiteral("Inserire una data valida !");
const QString NotANumber = QStringLiteral("Inserire un numero valido !");
const QString SumTooHigh = QStringLiteral("Somma delle scadenze maggiore dell'importo !");
const QString DocumentDateFirst = QStringLiteral("Inserire prima una data documento valida !");

// Takes the zero-based position and shows it from one: n = 0 gives "1° data antecedente...".
QString earlierMessage(int n) {
    return QStringLiteral("%1° data antecedente a quella del documento !").arg(n + 1);
}

void paint(QLineEdit* box, const QColor& colour) {
    QPalette look = box->palette();
    look.setColor(QPalette::Base, colour);
    // A ticked due date's amount stays readable while its box is disabled.
    look.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    look.setColor(QPalette::Disabled, QPalette::Base, colour);
    box->setPalette(look);
}

const QColor Resting{0xC0, 0xC0, 0xC0};
const QColor Focused{0xFF, 0xFF, 0xC0};

} // namespace

// The base class is initialised first, so the title is copied before config is moved into
// m_config.
DueDatesPanel::DueDatesPanel(DueDatesConfig config, QWidget* parent)
    : QGroupBox(config.title, parent), m_config(std::move(config)) {
    auto* grid = new QGridLayout(this);
    for (int n = 0; n < 4; ++n) {
        m_label1[n] = new QLabel(
            QStringLiteral("Data && Importo").replace(QStringLiteral("&&"), QStringLiteral("&")), this);
        m_label1[n]->setObjectName(QStringLiteral("Label1_%1").arg(n + 1));
        m_label1[n]->setTextFormat(Qt::PlainText);
        auto* date = new QLineEdit(this);
        // Dates take the even numbers and amounts the odd ones: n = 2 gives Text2_4 and Text2_5.
        // The positions in m_text2 follow the same rule, and eventFilter depends on it.
        date->setObjectName(QStringLiteral("Text2_%1").arg(2 * n));
        ui::setKeyFilter(date, ui::KeyFilter::DigitsSlash, 10);
        auto* amount = new QLineEdit(this);
        amount->setObjectName(QStringLiteral("Text2_%1").arg(2 * n + 1));
        amount->setAlignment(Qt::AlignRight);
        m_check1[n] = new QCheckBox(this);
        m_check1[n]->setObjectName(QStringLiteral("Check1_%1").arg(n));
        m_text2[2 * n] = date;
        m_text2[2 * n + 1] = amount;
        for (QLineEdit* box : {date, amount}) {
            paint(box, Resting);
            // The panel watches its own boxes, which is how eventFilter learns that one is entered
            // or left.
            box->installEventFilter(this);
        }
        grid->addWidget(m_label1[n], n, 0);
        grid->addWidget(date, n, 1);
        grid->addWidget(amount, n, 2);
        grid->addWidget(m_check1[n], n, 3);
        // clicked() comes from the user only, never from the caller's filling.
        connect(m_check1[n], &QCheckBox::clicked, this, [this, n] { tickChanged(n); });
    }
    // The amount boxes get their key filter here, so config.inLire must already point to a live
    // check box when the panel is built.
    applyCurrency();
}

void DueDatesPanel::fill(int n, const QString& date, const QString& amount, bool ticked) {
    dateBox(n)->setText(date);
    amountBox(n)->setText(amount);
    m_check1[n]->setChecked(ticked);
}

// Nothing in the panel listens to the currency box, so the caller has to run this again when the
// currency changes. It changes what can be typed and leaves the amounts already present as they
// are.
void DueDatesPanel::applyCurrency() {
    const bool lire = m_config.inLire->isChecked();
    for (int n = 0; n < 4; ++n)
        ui::setKeyFilter(amountBox(n), lire ? ui::KeyFilter::Digits : ui::KeyFilter::DigitsComma, 11);
}

void DueDatesPanel::zeroEmptyAmounts() {
    for (int n = 0; n < 4; ++n)
        if (amountBox(n)->text().isEmpty()) amountBox(n)->setText(QStringLiteral("0"));
}

void DueDatesPanel::refuse(QLineEdit* box, const QString& text) {
    refuseAt(box, text);
}

// Compares the filled dates with the document date, not with one another. A due date equal to the
// document date passes; the first earlier one is cleared and refused, and the later ones are not
// looked at.
bool DueDatesPanel::checkOrder() {
    const auto document = money::parseDate(m_config.documentDate->text());
    for (int n = 0; n < 4; ++n) {
        QLineEdit* box = dateBox(n);
        if (box->text().isEmpty()) continue;
        const auto due = money::parseDate(box->text());
        if (!document || !due) return true; // without a valid reference nothing is refused
        if (*document > *due) {
            box->clear();
            refuse(box, earlierMessage(n));
            return false;
        }
    }
    return true;
}

// An empty date is accepted. The order check covers all four dates, so the refusal may land on a
// box other than the one being left.
bool DueDatesPanel::leaveDate(int n) {
    QLineEdit* box = dateBox(n);
    if (!box->text().isEmpty() && !isDate(box->text())) {
        refuse(box, NotADate);
        return false;
    }
    if (!checkOrder()) return false;
    paint(box, Resting);
    return true;
}

// Empty boxes count as nothing. The first unreadable amount is refused and gives no sum; a
// negative refuseAt puts the focus in the box at fault, otherwise in the amount box with that
// number.
std::optional<double> DueDatesPanel::sumOfAmounts(int refuseAt) {
    double sum = 0;
    for (int n = 0; n < 4; ++n) {
        const QString text = amountBox(n)->text();
        if (text.isEmpty()) continue;
        const auto x = readAmount(text);
        if (!x) {
            QLineEdit* box = amountBox(refuseAt < 0 ? n : refuseAt);
            refuse(box, NotANumber);
            return std::nullopt;
        }
        sum += *x;
    }
    return sum;
}

// Checks the box itself, then the sum of all four against the total. A bad or excessive amount is
// replaced by "0" before the refusal, so the box the user returns to holds a readable number.
bool DueDatesPanel::leaveAmount(int n) {
    QLineEdit* box = amountBox(n);
    if (!box->text().isEmpty() && !readAmount(box->text())) {
        box->setText(QStringLiteral("0"));
        refuse(box, NotANumber);
        return false;
    }
    if (m_config.zeroEmptyTotals) {
        for (QLineEdit* b : {m_config.total, m_config.remaining})
            if (b->text().isEmpty()) b->setText(QStringLiteral("0"));
    }
    const auto sum = sumOfAmounts(-1);
    if (!sum) return false;
    const auto total = readAmount(m_config.total->text());
    if (!total) {
        refuse(m_config.total, m_config.totalMessage);
        return false;
    }
    // Both sides are rounded to cents because doubles carry noise: 0.1 + 0.2 is slightly more than
    // 0.3 and would be refused against a total of 0,30.
    if (money::roundHalfAway(*sum, 2) > money::roundHalfAway(*total, 2)) {
        box->setText(QStringLiteral("0"));
        refuse(box, SumTooHigh);
        return false;
    }
    paint(box, Resting);
    return true;
}

// Stops at the first refusal, so the user sees one message at a time. Unlike leaveAmount it keeps
// the typed amounts as they are.
bool DueDatesPanel::checkAll() {
    // A refusal moves the focus; with this set, eventFilter does not answer that move with a
    // second check and message.
    m_checking = true;
    bool ok = true;
    for (int n = 0; n < 4 && ok; ++n) {
        QLineEdit* box = dateBox(n);
        if (!box->text().isEmpty() && !isDate(box->text())) {
            refuse(box, NotADate);
            ok = false;
        }
    }
    // The filled dates are known to be valid here, so only an unreadable document date can make
    // the order check give up.
    if (ok) ok = checkOrder();
    for (int n = 0; n < 4 && ok; ++n) {
        QLineEdit* box = amountBox(n);
        if (!box->text().isEmpty() && !readAmount(box->text())) {
            refuse(box, NotANumber);
            ok = false;
        }
    }
    if (ok) {
        const auto sum = sumOfAmounts(-1);
        const auto total = readAmount(m_config.total->text());
        if (!total) {
            refuse(m_config.total, m_config.totalMessage);
            ok = false;
        } else if (sum && money::roundHalfAway(*sum, 2) > money::roundHalfAway(*total, 2)) {
            // The excess belongs to no single box, so the focus goes to the first amount.
            refuse(amountBox(0), SumTooHigh);
            ok = false;
        } else if (!sum) {
            ok = false;
        }
    }
    m_checking = false;
    return ok;
}

// The check box has already changed when this runs, so isChecked() is the new state. With 1000
// remaining and an amount of 300, ticking leaves 700 and unticking brings back 1000.
void DueDatesPanel::tickChanged(int n) {
    // A refused tick goes back to what it was: the tick and the remaining amount stay in step.
    const auto refuseTick = [this, n](QLineEdit* box, const QString& text) {
        // setChecked does not emit clicked(), so putting the tick back does not run tickChanged
        // again.
        m_check1[n]->setChecked(!m_check1[n]->isChecked());
        refuse(box, text);
    };
    // An empty amount has to become "0" first, or the tick would be refused as not a number.
    zeroEmptyAmounts();
    if (m_config.tickNeedsTotal && !readAmount(m_config.total->text()))
        return refuseTick(m_config.total, m_config.totalMessage);
    const auto remaining = readAmount(m_config.remaining->text());
    if (!remaining) return refuseTick(m_config.remaining, m_config.remainingMessage);
    QLineEdit* box = amountBox(n);
    const auto amount = readAmount(box->text());
    if (!amount) return refuseTick(box, NotANumber);
    const bool ticked = m_check1[n]->isChecked();
    // A ticked amount is locked, so that unticking adds back the same figure that was taken off.
    box->setEnabled(!ticked);
    const double value = ticked ? *remaining - *amount : *remaining + *amount;
    m_config.remaining->setText(formatAmount(value, m_config.inLire->isChecked()));
}

bool DueDatesPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // The position tells which box it is: 5 is odd, so an amount, and 5 / 2 = 2 makes it the third
    // due date. A line edit that is not in the array gives 8 and goes to the base class.
    const int index = box ? int(std::find(m_text2.begin(), m_text2.end(), box) - m_text2.begin()) : -1;
    if (index < 0 || index >= 8) return QGroupBox::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The focus coming back when a message box closes is no entering.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool entering = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (m_config.dateFirstOnEntry && entering && !m_checking && !isDate(m_config.documentDate->text())) {
            refuseAt(m_config.documentDate, DocumentDateFirst);
            return false;
        }
        paint(box, Focused);
        // Selecting is put off until the event is over, because the mouse press that brought the
        // focus would otherwise clear the selection.
        if (index % 2 == 1) QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && !m_checking) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another field of the dialog leaves a box; a message box or another
        // window taking the focus does not.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        // Held during the check so that the focus changes a refusal causes are not taken for
        // another box being left.
        m_checking = true;
        if (index % 2 == 0)
            leaveDate(index / 2);
        else
            leaveAmount(index / 2);
        m_checking = false;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace accounts
