/*
 * Lets the user set an article's five list prices by hand in one currency while the other follows.
 * Check1 decides which column can be typed in; when the user leaves a box, eventFilter() schedules
 * leave(), which has convertFrom() fill the box beside it. confirm() passes both columns to
 * storeManualPrices() together with the Lire texts first shown, which tell it what changed.
 * setArticle() has to come first: without an article, confirm() just cancels.
 */
#include "products/Modificaprezzi.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/money/Money.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "products/ArticleSearch.h"
#include "products/GestioneListini.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace products {

namespace {

// Odd numbers are Lire boxes, and the Euro box of the same list has the next number.
// GestioneListini::lireBox() and euroBox() must keep to this, or prices would be converted into
// the wrong box.
bool isLireBox(int box) {
    return box % 2 == 1;
}

// The box of the same list in the other currency.
int otherBox(int box) {
    // Boxes 3 and 4, for example, lead to each other.
    return isLireBox(box) ? box + 1 : box - 1;
}

} // namespace

Modificaprezzi::Modificaprezzi(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Attribuzione manuale dei prezzi per Articolo attivo"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);
    // Ties the dialog's size to what its layout asks for, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* frame = new QGroupBox(QStringLiteral("Prezzi"), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("LIRE"), frame), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("EURO"), frame), 0, 2, Qt::AlignHCenter);
    for (int k = 1; k <= 5; ++k) {
        grid->addWidget(new QLabel(QStringLiteral("Listino %1").arg(k), frame), k, 0);
        // The box number serves three ends: the object name, the currency by its parity, and the
        // index into Text1.
        for (int box : {GestioneListini::lireBox(k), GestioneListini::euroBox(k)}) {
            auto* field = new QLineEdit(frame);
            field->setObjectName(QStringLiteral("Text1_%1").arg(box));
            field->setAlignment(Qt::AlignRight);
            field->setFixedWidth(100);
            ui::setKeyFilter(field, isLireBox(box) ? ui::KeyFilter::Digits : ui::KeyFilter::DigitsCommas, 9);
            // Sends the field's focus events through eventFilter(), which starts the conversion.
            field->installEventFilter(this);
            grid->addWidget(field, k, isLireBox(box) ? 1 : 2);
            Text1[size_t(box)] = field;
        }
    }
    column->addWidget(frame);

    auto* bottom = new QHBoxLayout;
    Check1 = new QCheckBox(QStringLiteral("In &Lire"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // Set before toggled is connected, so applyCurrency() does not run from here and is called by
    // hand further down.
    Check1->setChecked(true);
    bottom->addWidget(Check1);
    bottom->addStretch();
    bottone = ui::createDialogButtons(this, QStringLiteral("Conferma le modifiche (Alt-O)"),
                                      QStringLiteral("Annulla le modifiche (Alt-X)"));
    bottom->addWidget(bottone[0]);
    bottom->addWidget(bottone[1]);
    column->addLayout(bottom);

    connect(bottone[0], &QPushButton::clicked, this, &Modificaprezzi::confirm);
    connect(bottone[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Check1, &QCheckBox::toggled, this, &Modificaprezzi::applyCurrency);
    ui::applyFieldLook(this);
    // The column not in use keeps its figures readable.
    for (QLineEdit* box : Text1)
        if (box) paintField(box, ui::restingFieldColour);
    applyCurrency();
    ui::centreOnScreen(this);
}

// Keeps the pointer, not a copy of the row, so confirm() writes to whichever article is current at
// that moment. The Lire text is remembered exactly as it is put in the box, because the later
// comparison is between texts.
void Modificaprezzi::setArticle(db::Recordset* articles, const std::array<ManualPrice, 5>& shown) {
    m_articles = articles;
    for (int k = 1; k <= 5; ++k) {
        m_shownLire[size_t(k - 1)] = shown[size_t(k - 1)].lire;
        Text1[size_t(GestioneListini::lireBox(k))]->setText(shown[size_t(k - 1)].lire);
        Text1[size_t(GestioneListini::euroBox(k))]->setText(shown[size_t(k - 1)].euro);
    }
}

// Enables one column and disables the other. The disabled one is still filled by convertFrom(),
// since setText() works on a disabled field.
void Modificaprezzi::applyCurrency() {
    const bool lire = Check1->isChecked();
    for (int k = 1; k <= 5; ++k) {
        Text1[size_t(GestioneListini::lireBox(k))]->setEnabled(lire);
        Text1[size_t(GestioneListini::euroBox(k))]->setEnabled(!lire);
    }
}

bool Modificaprezzi::eventFilter(QObject* watched, QEvent* event) {
    // Selecting waits for the event loop, because the mouse click that brought the focus would
    // otherwise clear the selection.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a context menu or switching to another window is not leaving the box, so neither
        // starts a conversion.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            for (int box = 0; box < int(Text1.size()); ++box)
                if (Text1[size_t(box)] && watched == Text1[size_t(box)])
                    // Checked once the focus has settled: going to Cancel or closing the dialog is
                    // never held up by a box.
                    QTimer::singleShot(0, this, [this, box] { leave(box); });
        }
    }
    // The filter only watches: the event goes on to the field as usual.
    return QDialog::eventFilter(watched, event);
}

// Runs after the focus has moved, so it first rules out the cases with nothing to check: a dialog
// already closed or accepted, focus on Cancel or back in the same box, and focus outside the
// dialog.
void Modificaprezzi::leave(int box) {
    if (!isVisible() || result() != 0) return;
    QWidget* focused = QApplication::focusWidget();
    if (focused == bottone[1] || focused == Text1[size_t(box)]) return;
    if (focused && !isAncestorOf(focused)) return;
    // Parsed separately because convertFrom() also fails on a bad rate. Bad text brings the user
    // back to the box; a bad rate does not, as no other text there would cure it.
    const bool valid = money::parseNumber(Text1[size_t(box)]->text()).has_value();
    const bool toAnotherBox = std::find(Text1.begin(), Text1.end(), focused) != Text1.end();
    if (convertFrom(box)) {
        // Ready to confirm, unless the user went on to another list's price.
        if (!toAnotherBox) bottone[0]->setFocus();
    } else if (!valid) {
        // Returning the focus also selects the text, through eventFilter(), so the next key
        // replaces it.
        Text1[size_t(box)]->setFocus();
    }
}

// Fills the box of the other currency, or shows the refusal and leaves that box as it was. A price
// typed in box 4 is converted to Lire and put in box 3.
bool Modificaprezzi::convertFrom(int box) {
    const QString typed = Text1[size_t(box)]->text();
    const Conversion converted = isLireBox(box) ? euroTextOfLire(typed, Modulo1::valoreeuro)
                                                : lireTextOfEuro(typed, Modulo1::valoreeuro);
    if (const auto* refusal = std::get_if<Refusal>(&converted)) {
        ui::Messages::refuse(refusal->message);
        return false;
    }
    Text1[size_t(otherBox(box))]->setText(std::get<QString>(converted));
    return true;
}

// Saves and closes. On bad text or a database error it shows a message and stays open, with the
// typed prices still in place.
void Modificaprezzi::confirm() {
    if (!m_articles || !m_articles->hasCurrent()) {
        reject();
        return;
    }
    std::array<ManualPrice, 5> typed;
    for (int k = 1; k <= 5; ++k)
        typed[size_t(k - 1)] = {.lire = Text1[size_t(GestioneListini::lireBox(k))]->text(),
                                .euro = Text1[size_t(GestioneListini::euroBox(k))]->text()};
    // Taken before the list is read again, since that is how the same article is found afterwards.
    const QVariant id = m_articles->field(QStringLiteral("id articolo"));
    try {
        if (!storeManualPrices(*m_articles, m_shownLire, typed)) {
            ui::Messages::refuse(InvalidValueMessage);
            return;
        }
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        return;
    }
    // The list is read again off the window's thread; the article saved is current again once read.
    ui::ListReadAside* list = ui::ListReadAside::of(m_articles);
    list->refresh();
    // The pointer and the id are captured by value, as the dialog does not wait for the rows:
    // accept() follows at once. The recordset may have been closed by the time they come, hence
    // the isOpen() test.
    list->whenRead(m_articles, [articles = m_articles, id] {
        if (articles->isOpen()) articles->findFirst(QStringLiteral("[id articolo] = ?"), {id});
    });
    accept();
}

// Accepting, cancelling and the close button all end here, so the main window is brought forward
// in each case.
void Modificaprezzi::done(int result) {
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
}

} // namespace products
