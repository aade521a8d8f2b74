/*
 * Adds to the common document editor what depends on the invoice type, and checks the due dates
 * and extra charges. The overrides read the controls by name and keep no copy of the data, so what
 * stands on screen is what is checked. The same checks run in two ways: singly, when the event
 * filter sees a field lose the focus, and together from the hooks for defaults, closing and
 * printing. A due date or amount that fails shows its message, brings its tab and box to the front
 * and returns false to stop the caller.
 */
#include "documents/invoice/DFattura.h"

#include "documents/invoice/InvoiceKind.h"
#include "platform/money/Money.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>

namespace invoice {

namespace {
// Places in the tab list built by makeKind, which also has the general tab at 0 and the summary at
// 2.
constexpr int LinesTab = 1;
constexpr int TransportTab = 3;
constexpr int DueDatesTab = 4;
const QString TypeMissing = QStringLiteral("Inserire tipo documento !");
const QString InvalidNumber = QStringLiteral("Inserire un numero valido !");

// Dates take the even numbers and amounts the odd ones: the third instalment (i = 2) is Text7_4
// and Text7_5, as headerMap builds them.
QString dueDate(int i) {
    return QStringLiteral("Text7_%1").arg(2 * i);
}
QString dueAmount(int i) {
    return QStringLiteral("Text7_%1").arg(2 * i + 1);
}
QString extra(int i) {
    return QStringLiteral("Text8_%1").arg(i);
}
} // namespace

DFattura::DFattura(QWidget* parent) : DocumentEditor(invoiceKind(), parent) {
    // Called here because a virtual call made while the base is being constructed would not reach
    // this class's overrides.
    initialise();
}

void DFattura::afterBuild() {
    auto* types = qobject_cast<QComboBox*>(control(QStringLiteral("Combo2")));
    // The signal fires only when the user picks an entry, so text set by the program, as in
    // afterNew, does not run typeChanged.
    connect(types, &QComboBox::activated, this, [this](int) { typeChanged(); });
    for (int i = 0; i < 4; ++i) {
        control(dueDate(i))->installEventFilter(this);
        control(dueAmount(i))->installEventFilter(this);
        control(extra(i))->installEventFilter(this);
    }
}

QString DFattura::type() const {
    return text(QStringLiteral("Combo2"));
}

void DFattura::typeChanged() {
    // In the New state a change of type leaves the tab and the button alone; the button is settled
    // on entering the lines tab.
    if (state() == State::New) return;
    const bool immediate = type() == ImmediateInvoice;
    setTabAvailable(TransportTab, immediate);
    showLineButton(docframe::LineButton::FromDeliveryNote, !immediate);
}

void DFattura::afterNew() {
    setText(QStringLiteral("Combo2"), QStringLiteral("Fattura"));
    showLineButton(docframe::LineButton::FromDeliveryNote, true);
}

bool DFattura::tabOffered(int tab) const {
    return tab != TransportTab || type() == ImmediateInvoice;
}

bool DFattura::checkFirst() {
    if (!type().isEmpty()) return true;
    ui::Messages::refuse(TypeMissing, QString());
    return false;
}

bool DFattura::checkAfterDefaults() {
    // The weight is written only while its tab is available, so it needs no check otherwise.
    if (tabAvailable(TransportTab) && !money::isNumber(text(QStringLiteral("Text4_12")))) {
        ui::Messages::refuse(QStringLiteral("Inserire numero valido per Peso Kg !"));
        selectTab(TransportTab);
        return false;
    }
    return checkDueDatesAndExtras();
}

void DFattura::onTabEntered(int tab) {
    if (tab == LinesTab) {
        showLineButton(docframe::LineButton::FromDeliveryNote, type() != ImmediateInvoice);
        // Extra charges take a decimal comma only in Euro.
        for (int i = 0; i < 4; ++i)
            ui::setKeyFilter(qobject_cast<QLineEdit*>(control(extra(i))),
                             inLire() ? ui::KeyFilter::Digits : ui::KeyFilter::DigitsComma, 10);
    }
    if (tab == TransportTab) {
        if (text(QStringLiteral("Text4_17")).isEmpty())
            setText(QStringLiteral("Text4_17"), QStringLiteral("0"));
        if (text(QStringLiteral("Text4_12")).isEmpty())
            setText(QStringLiteral("Text4_12"), QStringLiteral("0"));
    }
}

bool DFattura::stockOnClose() const {
    return numbersFlag(QStringLiteral("scarico")) && type() == ImmediateInvoice;
}

bool DFattura::checkBeforeClosing() {
    for (int i = 0; i < 4; ++i)
        if (text(dueAmount(i)).isEmpty()) setText(dueAmount(i), QStringLiteral("0"));
    return checkDueDatesAndExtras();
}

bool DFattura::checkBeforePrint() {
    if (type().isEmpty()) {
        ui::Messages::refuse(TypeMissing, QString());
        return false;
    }
    // Printing stores the extra charges with the totals.
    return state() != State::Browsing || checkDueDatesAndExtras();
}

QString DFattura::reportFile() const {
    return invoiceReport(type(), inLire(), numbersFlag(QStringLiteral("ci")));
}

// Every write of the due dates and extras checks them again: a date that does not exist, an amount
// that is not a number or a due date before the invoice date never reaches the database.
bool DFattura::checkDueDatesAndExtras() {
    if (tabAvailable(DueDatesTab)) {
        for (int i = 0; i < 4; ++i)
            if (!checkDueDate(i) || !checkAmount(dueAmount(i), DueDatesTab)) return false;
        // Runs after the loop because it skips a date that does not parse instead of refusing it.
        if (!checkDueDatesOrder()) return false;
    }
    if (tabAvailable(LinesTab))
        for (int i = 0; i < 4; ++i)
            if (!checkAmount(extra(i), LinesTab)) return false;
    return true;
}

bool DFattura::checkDueDate(int index) {
    const QString typed = text(dueDate(index));
    if (typed.isEmpty() || money::parseDate(typed)) return true;
    ui::Messages::refuse(QStringLiteral("Inserire una data valida !"));
    selectTab(DueDatesTab);
    control(dueDate(index))->setFocus();
    return false;
}

bool DFattura::checkDueDatesOrder() {
    const auto invoiceDate = money::parseDate(text(QStringLiteral("Text1_1")));
    if (!invoiceDate) return true;
    for (int i = 0; i < 4; ++i) {
        const auto due = money::parseDate(text(dueDate(i)));
        // A due date equal to the invoice date passes: against 28/11/2003, 27/11/2003 is refused
        // and emptied, while 28/11/2003 stays.
        if (!due || *due >= *invoiceDate) continue;
        ui::Messages::refuse(QStringLiteral("%1° data antecedente a quella del documento !").arg(i + 1));
        setText(dueDate(i), QString());
        selectTab(DueDatesTab);
        control(dueDate(i))->setFocus();
        return false;
    }
    return true;
}

bool DFattura::checkAmount(const QString& name, int tab) {
    const QString typed = text(name);
    const bool dueAmountField = name.startsWith(QLatin1String("Text7"));
    // Only a due amount may be empty; an empty extra charge goes on to isNumber like other text.
    if ((dueAmountField && typed.isEmpty()) || money::isNumber(typed)) return true;
    ui::Messages::refuse(InvalidNumber);
    selectTab(tab);
    control(name)->setFocus();
    return false;
}

// The close box and Uscita leave without the checks of the field being left.
void DFattura::closeEvent(QCloseEvent* event) {
    m_checking = true;
    DocumentEditor::closeEvent(event);
}

bool DFattura::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_checking) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup leaves the field only for a moment, so
        // neither counts as leaving it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // A refusal's message and setFocus move the focus again; the flag keeps the resulting
            // FocusOut events from starting a second check.
            m_checking = true;
            const QString name = watched->objectName();
            for (int i = 0; i < 4; ++i) {
                if (name == dueDate(i)) {
                    if (checkDueDate(i)) checkDueDatesOrder();
                } else if (name == dueAmount(i)) {
                    checkAmount(name, DueDatesTab);
                } else if (name == extra(i)) {
                    checkAmount(name, LinesTab);
                }
            }
            m_checking = false;
        }
    }
    return DocumentEditor::eventFilter(watched, event);
}

void DFattura::postings(qint64 id) {
    // Whatever is not a credit note posts as FT, the immediate and deferred types included.
    store().postCustomerEntries(id, type() == CreditNote ? QStringLiteral("NC") : QStringLiteral("FT"), true);
}

} // namespace invoice
