/*
 * Runs the dialog that deletes old records between two dates for the kinds the user ticks. A date
 * is checked as its field loses the focus, in eventFilter(), and again by start(), because a click
 * on a button does not move the focus. start() goes through checkDates(), the confirmation and
 * closeWindows(), and only then calls purge() inside a long write. The ticks travel as a set of
 * option numbers: a box's place in m_scelta is the number the purge statements are keyed by, so
 * the two orders must agree.
 */
#include "reports/Eliminazioni.h"

#include "reports/Purge.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/money/Money.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/LongWrite.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString invalidDate = QStringLiteral("Data in formato non valido !");

// A date as the dialog takes it: dd/mm/yyyy, or dd/mm/yy, which the start refuses afterwards for
// its two-digit year. Leaving a field and starting the purge judge a date alike.
bool isTypedDate(const QString& text) {
    // For example, 01/09/98 is let through by the second test at the latest, so the field can be
    // left quietly; checkDates() then turns it away because it has 8 characters instead of 10.
    return money::parseDate(text).has_value() ||
           QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yy")).isValid();
}

void information(const QString& text, const QString& title) {
    ui::Messages::show(text, ui::Buttons::Ok, ui::Icon::Information, title);
}

} // namespace

Eliminazioni::Eliminazioni(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Cancellazione"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* pannello = new QWidget(this);
    pannello->setObjectName(QStringLiteral("pannello"));
    auto* dates = new QGridLayout(pannello);
    const QStringList labels = {QStringLiteral("Dalla data"), QStringLiteral("Alla data")};
    // The fields join m_text1 in this order, so index 0 is the first date and index 1 the second
    // wherever they are read.
    for (int i = 0; i < 2; ++i) {
        auto* field = new QLineEdit(pannello);
        field->setObjectName(QStringLiteral("Text1_%1").arg(i));
        ui::setMaxLength(field, 10);
        field->installEventFilter(this);
        dates->addWidget(new QLabel(labels[i], pannello), 0, i);
        dates->addWidget(field, 1, i);
        m_text1 << field;
    }
    m_text1[0]->setText(QStringLiteral("01/09/1998"));
    layout->addWidget(pannello);

    const QStringList& names = purgeOptionNames();
    auto* frames = new QHBoxLayout;
    auto* documenti = new QGroupBox(QStringLiteral("Documenti"), this);
    documenti->setObjectName(QStringLiteral("SSFrame1"));
    auto* varie = new QGroupBox(QStringLiteral("Varie"), this);
    varie->setObjectName(QStringLiteral("SSFrame2"));
    auto* left = new QVBoxLayout(documenti);
    auto* right = new QVBoxLayout(varie);
    // Options 0 to 6 go to the documents frame and 7 to 11 to the other one. The index is also the
    // option number that start() collects, so inserting a name in the middle means renumbering the
    // purge statements and the fixed indexes 1, 3 and 7 used here.
    for (int i = 0; i < names.size(); ++i) {
        auto* box = new QCheckBox(names[i], i < 7 ? documenti : varie);
        box->setObjectName(QStringLiteral("scelta_%1").arg(i));
        (i < 7 ? left : right)->addWidget(box);
        m_scelta << box;
    }
    // Credit notes are invoices: they go with "Fattura" and cannot be ticked on their own.
    m_scelta[3]->setEnabled(false);
    // The partial tick shows that credit notes follow the invoices. Such a box counts as checked,
    // so start() puts option 3 in the set together with option 1; no purge statement carries
    // option 3, so it adds no deletion of its own.
    connect(m_scelta[1], &QCheckBox::toggled, this, [this](bool on) {
        m_scelta[3]->setTristate(on);
        m_scelta[3]->setCheckState(on ? Qt::PartiallyChecked : Qt::Unchecked);
    });
    frames->addWidget(documenti);
    frames->addWidget(varie);
    layout->addLayout(frames);

    m_panel1 = new QLabel(QStringLiteral("Procedura inattiva..."), this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFrameShape(QFrame::Panel);
    m_panel1->setFrameShadow(QFrame::Sunken);
    m_panel1->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_panel1);

    struct ButtonDesign {
        int index;
        const char* icon;
        const char* tooltip;
        QKeySequence key;
    };
    const QList<ButtonDesign> buttons = {{.index = 1,
                                          .icon = "ok",
                                          .tooltip = "Avvia l'operazione di eliminazione (Alt-O)",
                                          .key = QKeySequence(Qt::ALT | Qt::Key_O)},
                                         {.index = 2, .icon = "help", .tooltip = "Attenzione ", .key = {}},
                                         {.index = 0,
                                          .icon = "cancel",
                                          .tooltip = "Annulla l'operazione e esce (Alt-X)",
                                          .key = QKeySequence(Qt::ALT | Qt::Key_X)}};
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const ButtonDesign& b : buttons) {
        auto* button = new QPushButton(ui::icon(QString::fromLatin1(b.icon)), QString(), this);
        button->setObjectName(QStringLiteral("Command3d1_%1").arg(b.index));
        button->setToolTip(QString::fromUtf8(b.tooltip));
        button->setIconSize(QSize(24, 24));
        // A click never leaves a date field: the start checks the fields itself.
        button->setFocusPolicy(Qt::NoFocus);
        if (!b.key.isEmpty()) button->setShortcut(b.key);
        row->addWidget(button);
        // Copied into the lambda by value, since b refers to an entry of a list that is gone when
        // the constructor ends.
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] {
            if (index == 0)
                close();
            else if (index == 1)
                start();
            else
                warning();
        });
    }
    layout->addLayout(row);

    ui::applyFieldLook(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Eliminazioni::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
}

void Eliminazioni::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (QWidget* main = ui::Windows::mainWindow()) {
        main->raise();
        main->activateWindow();
    }
}

// Hands the event on to the base class in every case, so the field still handles its own loss of
// focus. A field may be left without a message when it is empty, or when the focus goes to a popup
// menu or changes because another window is activated; an empty date is left to checkDates().
bool Eliminazioni::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a date field with text that is not a date: the message, and the focus stays in the
    // field. The check runs as the field is left, so that a command pressed by its key from the field
    // (which moves the focus off it first) does not run after the refusal to say it again.
    if (event->type() == QEvent::FocusOut && !m_checking) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (field && m_text1.contains(field) && isVisible() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason && !field->text().isEmpty() &&
            !isTypedDate(field->text())) {
            // The message takes the focus and can bring another FocusOut while it is open; the
            // flag keeps that one from raising a second message.
            m_checking = true;
            information(invalidDate, QStringLiteral("Attenzione"));
            field->setFocus();
            // The focus may still be moving when the message closes.
            QTimer::singleShot(0, field, [field] { field->setFocus(); });
            m_checking = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Eliminazioni::warning() {
    information(QStringLiteral("Questa procedura cancella Dati presenti negli archivi. \n"
                               "Se ad esempio nei Documenti vengono eliminati Fatture DdT ecc.\n"
                               "può succedere che eliminando tutti questi Documenti, i contatori non\n"
                               "corrispondano più alle necessità. Dopo l'eliminazione avvenuta\n"
                               "controllare tale probabilità nella sezione Configurazione.\n\n\n"),
                QStringLiteral("Attenzione"));
}

// Both texts must first be dates, then have four-digit years, then stand in order; the sequence
// matters because the comparison dereferences money::parseDate(). The two-digit form is 8
// characters long, so a text of 10 that reaches the comparison was accepted by parseDate() itself.
// The first failed test shows its message, puts the focus in the field concerned and ends the
// check.
bool Eliminazioni::checkDates() {
    auto refuse = [this](const QString& text, const QString& title, int field) {
        information(text, title);
        m_text1[field]->setFocus();
        return false;
    };
    if (!isTypedDate(m_text1[0]->text())) return refuse(invalidDate, ui::Messages::applicationTitle(), 0);
    if (!isTypedDate(m_text1[1]->text())) return refuse(invalidDate, ui::Messages::applicationTitle(), 1);
    if (m_text1[0]->text().trimmed().size() < 10)
        return refuse(QStringLiteral("Inserire la prima data a 4 cifre per l'anno !"),
                      QStringLiteral("Attenzione"), 0);
    if (m_text1[1]->text().trimmed().size() < 10)
        return refuse(QStringLiteral("Inserire la seconda data a 4 cifre per l'anno !"),
                      QStringLiteral("Attenzione"), 1);
    // Equal dates are accepted and purge a single day; an end before the start sends the focus
    // back to the first field.
    if (*money::parseDate(m_text1[1]->text()) < *money::parseDate(m_text1[0]->text()))
        return refuse(QStringLiteral("Controllare le date per incongruenza riscontrata !"),
                      QStringLiteral("Attenzione"), 0);
    return true;
}

// Looks each window up again after asking it to close, since it may still be there. The first that
// remains stops the purge; those closed before it are not reopened.
bool Eliminazioni::closeWindows() {
    for (const QString& name : purgeWindows()) {
        if (!ui::Windows::instanceByName(name)) continue;
        ui::Windows::closeByName(name);
        if (ui::Windows::instanceByName(name)) {
            information(
                QStringLiteral("La finestra %1 non si è chiusa: nessun dato è stato cancellato.").arg(name),
                QStringLiteral("Attenzione"));
            return false;
        }
    }
    return true;
}

// Nothing is deleted unless the dates hold, the answer is Yes and the listed windows are closed,
// in that order, so a wrong date or a refusal leaves the user's windows as they were.
void Eliminazioni::start() {
    if (!checkDates()) return;
    const ui::Answer answer = ui::Messages::show(
        QStringLiteral(
            "Confermare la cancellazione dei documenti selezionati: questa funzione cancellerà in modo "
            "permanente i dati dell'archivio !"),
        ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ATTENZIONE"), ui::Answer::No);
    if (answer != ui::Answer::Yes) return;
    m_panel1->setText(QStringLiteral("PROCEDURA IN FUNZIONE..."));
    // Draws the new text at once, without waiting for the event loop to do it.
    m_panel1->repaint();
    QSet<int> options;
    for (int i = 0; i < m_scelta.size(); ++i)
        if (m_scelta[i]->isChecked()) options.insert(i);
    if (closeWindows()) {
        // checkDates() has already found that both texts parse, so the dereferences hold.
        const QDate from = *money::parseDate(m_text1[0]->text());
        const QDate to = *money::parseDate(m_text1[1]->text());
        std::optional<db::DbError> failure;
        try {
            failure = ui::runLongWrite(*db::Database::open(schema::kAmbrevoFile), windowTitle(),
                                       [&](db::Database& aside, const ui::LongWriteStep& step) {
                                           purge(aside, options, from, to, step);
                                       });
        } catch (const db::DbError& e) {
            failure = e;
        }
        if (failure)
            information(QStringLiteral("Cancellazione non eseguita, nessun dato è stato cancellato.\n%1")
                            .arg(failure->text()),
                        QStringLiteral("Attenzione"));
        else
            information(QStringLiteral("Procedura effettuata !"), QStringLiteral("Attenzione"));
    }
    // Reached after a success, a reported failure or a window that stayed open, so the label is
    // put back in all three cases.
    m_panel1->setText(QStringLiteral("Procedura inattiva..."));
}

} // namespace reports
