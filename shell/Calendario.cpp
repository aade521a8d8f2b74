/*
 * Lets the user pick a day and does with it what the caller's mode asks. The calendar widget holds
 * the chosen date; the month and year lists move it through moveTo(), and Text1 repeats it as
 * text. show() stores the mode in the hidden Text2 and the caller's box in m_target, and confirm()
 * reads both on OK to close, set the system's date or fill the box.
 */
#include "shell/Calendario.h"

#include "platform/money/Money.h"
#include "platform/system/SystemClock.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/ui/YearList.h"
#include "shell/Lamain.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// In calendar order: the Combo1 handler takes the position plus one as the month number.
const QStringList& monthNames() {
    static const QStringList names{
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
    };
    return names;
}

// The modes whose OK writes the chosen day into the caller's date box.
bool writesIntoTarget(const QString& mode) {
    // Matched exactly, capitals included. A caller with a new mode needs it listed here, or
    // confirm() finds no branch for it and OK leaves the dialog open.
    static const QStringList modes{
        QStringLiteral("Fornitorifat"), QStringLiteral("FornitoriOrd"), QStringLiteral("Clientifat"),
        QStringLiteral("Clientipre"),   QStringLiteral("Clientiord"),   QStringLiteral("Clientiddt"),
    };
    return modes.contains(mode);
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons; the title and the close button are then
// asked for by name.
Calendario::Calendario(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Calendario"));

    calendario = new QCalendarWidget(this);
    calendario->setObjectName(QStringLiteral("Calendario"));
    calendario->setLocale(money::italian());
    calendario->setFirstDayOfWeek(Qt::Monday);
    calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendario->setSelectedDate(QDate::currentDate());

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(monthNames());
    // The lists start blank and serve to jump to a month or a year; the date in force is the one
    // in Text1.
    Combo1->setCurrentIndex(-1);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // The list runs on past the current year, so that it can always show this year and the next.
    for (int year = firstYear; year <= QDate::currentDate().year() + 2; ++year)
        Combo2->addItem(QString::number(year));
    Combo2->setCurrentIndex(-1);
    Combo2->setMaxVisibleItems(12);
    ui::discardTypedCharacters(Combo2);
    Combo1->installEventFilter(this);
    Combo2->installEventFilter(this);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignCenter);
    // Never shown: it carries the mode from show() to confirm().
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    bottone = ui::createDialogButtons(this, QStringLiteral("OK (Alt-O)"), QStringLiteral("Annulla (Alt-X)"));

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Mese"), this), 0, 0);
    lists->addWidget(Combo1, 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Anno"), this), 0, 2);
    lists->addWidget(Combo2, 0, 3);
    lists->addWidget(new QLabel(QStringLiteral("Data selezionata"), this), 1, 0, 1, 2);
    lists->addWidget(Text1, 1, 2, 1, 2);
    lists->setColumnStretch(1, 1);
    lists->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bottone[0]);
    buttons->addWidget(bottone[1]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendario);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    // The dialog takes the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::applyFieldLook(this);
    // The date was set before the signals were connected, so the text is filled by hand this first
    // time.
    showSelectedDate();

    // A click on the day already selected changes no selection, while the keyboard changes it
    // without a click, so both signals are needed. When both come, the same text is just written
    // twice.
    connect(calendario, &QCalendarWidget::clicked, this, &Calendario::showSelectedDate);
    connect(calendario, &QCalendarWidget::selectionChanged, this, &Calendario::showSelectedDate);
    connect(Combo1, &QComboBox::activated, this,
            [this](int index) { moveTo(calendario->selectedDate().year(), index + 1); });
    // The years were added one by one from firstYear, so position 0 is firstYear and position 3 is
    // firstYear + 3. A gap or another order in the list would break this.
    connect(Combo2, &QComboBox::activated, this,
            [this](int index) { moveTo(firstYear + index, calendario->selectedDate().month()); });
    connect(bottone[0], &QPushButton::clicked, this, &Calendario::confirm);
    connect(bottone[1], &QPushButton::clicked, this, &Calendario::reject);
}

void Calendario::setTarget(QLineEdit* field) {
    m_target = field;
}

// Mode and box are given in the callback because confirm() needs both by the time OK is pressed.
void Calendario::show(const QString& mode, QLineEdit* target) {
    ui::Windows::execWith<Calendario>([&](Calendario& calendar) {
        calendar.Text2->setText(mode);
        calendar.setTarget(target);
    });
}

void Calendario::showSelectedDate() {
    Text1->setText(money::formatDate(calendario->selectedDate()));
}

// Keeps the day where the new month has it; the 31st in a month of 30 days becomes the 30th, and
// 29 February in a common year the 28th.
void Calendario::moveTo(int year, int month) {
    // Every month has a 1st, so this date is valid and can tell the month's length before the day
    // is settled.
    const QDate first(year, month, 1);
    const int day = std::min(calendario->selectedDate().day(), first.daysInMonth());
    const QDate date(year, month, day);
    calendario->setSelectedDate(date);
    // Picking the month already selected changes no date, but the user may have paged elsewhere
    // meanwhile: this turns the page back.
    calendario->setCurrentPage(year, month);
    showSelectedDate();
}

void Calendario::confirm() {
    const QString mode = Text2->text();
    const QDate date = calendario->selectedDate();
    // The caller wants nothing done with the day, so OK just closes.
    if (mode == QLatin1String("nessuno")) {
        accept();
    } else if (mode == QLatin1String("barra")) {
        // A refusal of the system leaves the dialog open: the user may cancel.
        if (!sys::SystemClock::setDate(date)) {
            ui::Messages::refuse(QStringLiteral("Impossibile modificare la data del sistema."));
            return;
        }
        // Reached only once the system has taken the new date; there may be no main window to
        // tell.
        if (shell::Lamain* main = shell::Lamain::instance()) main->restoreLiveDate();
        accept();
    } else if (writesIntoTarget(mode)) {
        // Without a box the dialog still closes as accepted, and the day is written nowhere.
        if (m_target) m_target->setText(money::formatDate(date));
        accept();
    }
}

// The month and year can only be picked from their lists, never typed; Enter opens the list.
bool Calendario::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the key press here, so the closed lists see no letters, arrows or Tab.
    // Other events, such as mouse clicks, go on as usual.
    if ((watched == Combo1 || watched == Combo2) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) static_cast<QComboBox*>(watched)->showPopup();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Calendario::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred at the first show only, so that a later one does not undo a move by the user.
    if (m_centred) return;
    m_centred = true;
    ui::centreOnScreen(this);
}
