/*
 * Takes a quantity and a price, works out the article's new stock figures, and writes them first
 * to the database and then to the register's boxes. The caller runs setRegister before prepare,
 * because an unload copies its prices from the register's boxes, and confirm needs both those
 * boxes and a current article. No field keeps the kind of movement: the frame that prepare
 * disables tells it, and applyCurrency goes by that. The arithmetic is done by the stock movement
 * and price functions called from here.
 */
#include "products/Immicaricoscarico.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/money/Money.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "products/PriceRule.h"
#include "products/StockMovement.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace products {

namespace {

const QString InvalidValue = QStringLiteral("Inserire un valore valido !");

// A row's place in Boxes is also its index in Text1, so 0 to 2 are the load's boxes and 3 to 5 the
// unload's; frame is the index in SSFrame.
struct BoxSpec {
    int frame;
    const char* label;
    int maxLength;
    ui::KeyFilter filter;
};
// Quantities and Euro prices accept several commas so that a stray one is refused on confirmation.
const BoxSpec Boxes[6] = {
    {.frame = 0, .label = "Qtà", .maxLength = 6, .filter = ui::KeyFilter::DigitsCommas},
    {.frame = 0, .label = "Lire", .maxLength = 9, .filter = ui::KeyFilter::Digits},
    {.frame = 0, .label = "Euro", .maxLength = 9, .filter = ui::KeyFilter::DigitsCommas},
    {.frame = 1, .label = "Qtà", .maxLength = 6, .filter = ui::KeyFilter::DigitsCommas},
    {.frame = 1, .label = "Lire", .maxLength = 9, .filter = ui::KeyFilter::Digits},
    {.frame = 1, .label = "Euro", .maxLength = 9, .filter = ui::KeyFilter::DigitsCommas},
};

} // namespace

Immicaricoscarico::Immicaricoscarico(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Carico & Scarico"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;
    const char* captions[2] = {"Carico", "Scarico"};
    std::array<QGridLayout*, 2> grids{};
    for (int f = 0; f < 2; ++f) {
        SSFrame[f] = new QGroupBox(QString::fromLatin1(captions[f]), this);
        SSFrame[f]->setObjectName(QStringLiteral("SSFrame_%1").arg(f));
        grids[f] = new QGridLayout(SSFrame[f]);
        frames->addWidget(SSFrame[f]);
    }
    for (int i = 0; i < 6; ++i) {
        const BoxSpec& spec = Boxes[i];
        // Three columns per frame: box 4 goes to frame 1, column 4 % 3 = 1, the lire price of the
        // unload.
        const int col = i % 3;
        grids[spec.frame]->addWidget(new QLabel(QString::fromUtf8(spec.label), SSFrame[spec.frame]), 0, col);
        Text1[i] = new QLineEdit(SSFrame[spec.frame]);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setAlignment(Qt::AlignRight);
        Text1[i]->setFixedWidth(90);
        ui::setKeyFilter(Text1[i], spec.filter, spec.maxLength);
        Text1[i]->installEventFilter(this);
        grids[spec.frame]->addWidget(Text1[i], 1, col);
    }
    // Agrees with the lire tick set below: of the prices only the load's lire one can be typed at
    // first.
    Text1[2]->setEnabled(false);
    Text1[4]->setEnabled(false);
    Text1[5]->setEnabled(false);
    column->addLayout(frames);

    auto* bottom = new QHBoxLayout;
    Check1 = new QCheckBox(QStringLiteral(" Acquisto/Vendita  in Lire"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    // The user cannot change the tick; it follows the article's inLire field through setRegister.
    Check1->setEnabled(false);
    bottom->addWidget(Check1);
    bottom->addStretch();
    bottone = ui::createDialogButtons(this, QStringLiteral("Conferma l'operazione (Alt-O)"),
                                      QStringLiteral("Annulla l'operazione (Alt-X)"));
    bottom->addWidget(bottone[0]);
    bottom->addWidget(bottone[1]);
    column->addLayout(bottom);
    connect(bottone[0], &QPushButton::clicked, this, &Immicaricoscarico::confirm);
    connect(bottone[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Check1, &QCheckBox::toggled, this, &Immicaricoscarico::applyCurrency);
    ui::applyFieldLook(this);
    ui::centreOnScreen(this);
}

void Immicaricoscarico::setRegister(db::Recordset* articles, const std::array<QLineEdit*, 11>& boxes) {
    m_articles = articles;
    m_register = boxes;
    // The toggled signal comes only when the tick changes, so applyCurrency is also called below
    // for an article whose inLire equals the present tick.
    if (articles) Check1->setChecked(articles->field(QStringLiteral("inLire")).toBool());
    applyCurrency();
}

// A load sets all six boxes to 0. An unload sets only 0 to 3, as 4 and 5 take Costo2 and
// CostoEuro2 from the register. The disabled frame is not enabled again here, so one instance
// serves one kind of movement.
void Immicaricoscarico::prepare(Kind kind) {
    const bool load = kind == Kind::Load;
    SSFrame[load ? 1 : 0]->setEnabled(false);
    for (int i = load ? 0 : 0; i < (load ? 6 : 4); ++i)
        Text1[i]->setText(QStringLiteral("0"));
    if (!load) {
        Text1[4]->setText(m_register[size_t(StockBox::Costo2)]->text());
        Text1[5]->setText(m_register[size_t(StockBox::CostoEuro2)]->text());
    }
    // Must come after the frame is disabled: applyCurrency reads that state to choose the boxes to
    // open and the quantity box to focus.
    applyCurrency();
}

void Immicaricoscarico::applyCurrency() {
    if (SSFrame[0]->isEnabled()) {
        Text1[1]->setEnabled(Check1->isChecked());
        Text1[2]->setEnabled(!Check1->isChecked());
        Text1[0]->setFocus();
    } else {
        Text1[4]->setEnabled(false);
        Text1[5]->setEnabled(false);
        Text1[3]->setFocus();
    }
}

// Conversion waits until focus leaves a load price box, so a half-typed number is not converted at
// each key. The event still goes on to the base class.
bool Immicaricoscarico::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text1[1]) convertFrom(1);
        if (watched == Text1[2]) convertFrom(2);
    }
    return QDialog::eventFilter(watched, event);
}

// The other currency's load price follows the typed one. Text that is not a number converts
// nothing: confirming refuses it.
void Immicaricoscarico::convertFrom(int box) {
    const auto typed = money::parseNumber(Text1[box]->text());
    if (!typed) return;
    // A zero rate is turned away before the conversions, whose results are dereferenced below
    // without another test.
    if (Modulo1::valoreeuro == 0) {
        ui::Messages::refuse(BadRateMessage);
        return;
    }
    if (box == 1)
        Text1[2]->setText(
            money::formatPattern(*euroFromLire(*typed, Modulo1::valoreeuro), QStringLiteral("########0.00")));
    else
        Text1[1]->setText(lireText(*lireFromEuro(*typed, Modulo1::valoreeuro)));
}

void Immicaricoscarico::confirm() {
    for (QLineEdit* box : Text1)
        ui::paintField(box, ui::restingFieldColour);
    // A blank box counts as zero, whereas text that cannot be read as a number is refused further
    // down.
    for (int i : {0, 1, 3})
        if (Text1[i]->text().isEmpty()) Text1[i]->setText(QStringLiteral("0"));
    if (Text1[2]->text().isEmpty()) Text1[2]->setText(QStringLiteral("0,00"));
    // Boxes 4 and 5 are not passed: the unload's prices are shown only.
    const auto movement =
        readMovement(Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1[3]->text());
    // The starting figures are the texts now in the register's boxes, not the fields of the
    // record.
    StockBoxTexts current;
    for (int i = 0; i < StockBoxCount; ++i)
        current[size_t(i)] = m_register[size_t(i)] ? m_register[size_t(i)]->text() : QString();
    const auto start = readStockBoxes(current);
    if (!movement || !start || !m_articles || !m_articles->hasCurrent()) {
        ui::Messages::refuse(InvalidValue);
        return;
    }
    const StockBoxTexts result = stockBoxTexts(applyMovement(*start, *movement));
    // The new figures are turned into text and read back before storing, so the article receives
    // the values as the boxes will show them, with the same rounding.
    const auto stored = readStockBoxes(result);
    try {
        // Stored before the register's boxes are touched: on a database error they keep their old
        // figures and the dialog stays open with what was typed.
        storeMovement(*m_articles, *stored);
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        return;
    }
    for (int i = 0; i < StockBoxCount; ++i)
        m_register[size_t(i)]->setText(result[size_t(i)]);
    accept();
}

// Accepting, cancelling and closing the window all end here. The base call hides the dialog first,
// then the main window is brought forward.
void Immicaricoscarico::done(int result) {
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
}

} // namespace products
