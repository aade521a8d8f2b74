/*
 * Builds the dialog that picks a new markup for one price list, then has that list repriced with
 * it. The ten step buttons all end in step(), which rewrites Text1, so the field's text is itself
 * the current value and no separate number is kept. confirm() reads the list from Label2 and the
 * markup from Text1, shows the markup in the settings window, asks, and runs repriceList() through
 * the long write. Label2 starts empty here, so the list number must be in it before the user
 * confirms.
 */
#include "products/xricarico.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/LongWrite.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "products/Repricing.h"
#include "schema/Schema.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace products {

namespace {

// Indexed by a button's number modulo 5, so both groups share one row of amounts; the 5 in the
// constructor and in step() must match its length.
constexpr int Steps[] = {1, 5, 10, 50, 100};

} // namespace

xricarico::xricarico(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("% di ricarico per il listino in uso"));

    auto* column = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    for (int g = 0; g < 2; ++g) {
        auto* frame = new QGroupBox(g == 0 ? QStringLiteral("Gruppo +") : QStringLiteral("Gruppo -"), this);
        auto* row = new QHBoxLayout(frame);
        for (int i = 0; i < 5; ++i) {
            // Numbers 0 to 4 add and 5 to 9 subtract: the fourth button of the second group is 1 *
            // 5 + 3 = 8, named scelta_8, and steps by -50.
            const int index = g * 5 + i;
            auto* button = new QPushButton(QString::number(Steps[i]), frame);
            button->setObjectName(QStringLiteral("scelta_%1").arg(index));
            button->setFixedWidth(44);
            connect(button, &QPushButton::clicked, this, [this, index] { step(index); });
            scelta[index] = button;
            row->addWidget(button);
        }
        groups->addWidget(frame);
    }
    column->addLayout(groups);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(new QLabel(QStringLiteral("Ricarico % listino"), this));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    listRow->addWidget(Label2);
    listRow->addStretch();
    column->addLayout(listRow);

    Text1 = new QLineEdit(QStringLiteral("0"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignCenter);
    QFont large = Text1->font();
    large.setPointSize(large.pointSize() * 2);
    large.setBold(true);
    Text1->setFont(large);
    column->addWidget(Text1);

    bottone = ui::createDialogButtons(this, QStringLiteral("Conferma la selezione (Alt-O)"),
                                      QStringLiteral("Annulla la selezione (Alt-X)"));
    connect(bottone[0], &QPushButton::clicked, this, &xricarico::confirm);
    connect(bottone[1], &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bottone[0]);
    buttons->addWidget(bottone[1]);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    ui::centreOnScreen(this);
}

void xricarico::step(int index) {
    const long long by = Steps[index % 5];
    long long p = Text1->text().toLongLong() + (index < 5 ? by : -by);
    // From 5, the -10 button gives -5, which is put back to 0.
    if (p < 0) p = 0;
    Text1->setText(QString::number(p));
}

void xricarico::confirm() {
    const int list = Label2->text().toInt();
    // An empty or non-numeric label reads as 0, so it is turned away here as well; the dialog
    // stays open and nothing is written.
    if (list < 1 || list > 5) return;
    // The settings window shows the new markup at once, whatever the answer.
    if (QWidget* settings = ui::Windows::instanceByName(QStringLiteral("Confi")))
        if (auto* box = settings->findChild<QLineEdit*>(QStringLiteral("Text4_%1").arg(list - 1)))
            box->setText(Text1->text());

    const QString question =
        QStringLiteral("Eseguo un ricalcolo dei prezzi degli articoli in base alla nuova  % ") +
        Text1->text() + QStringLiteral(" ?");
    // Answering no still closes with accept(), as do a failed and a finished run, so an accepted
    // result does not tell the caller that prices were changed.
    if (!ui::Messages::ask(question)) {
        ui::Messages::refuse(QStringLiteral("Procedura annullata !"));
        accept();
        return;
    }
    const long long markup = Text1->text().toLongLong();
    std::optional<db::DbError> failure;
    try {
        // An error can be returned by the long write or thrown inside this block; both end in
        // failure, so that one message below covers them.
        failure =
            ui::runLongWrite(*db::Database::open(schema::kAmbrevoFile), windowTitle(),
                             [list, markup](db::Database& aside, const ui::LongWriteStep& step) {
                                 step(QStringLiteral("Ricalcolo dei prezzi del listino %1").arg(list), 0, 1);
                                 repriceList(aside, list, markup);
                             });
    } catch (const db::DbError& error) {
        failure = error;
    }
    if (failure) {
        ui::Messages::refuse(QStringLiteral("Ricalcolo non eseguito, nessun prezzo è stato modificato: ") +
                             failure->text());
        accept();
        return;
    }
    ui::Messages::done(QStringLiteral("Modifica eseguita correttamente !"));
    accept();
}

} // namespace products
