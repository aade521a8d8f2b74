/*
 * Builds a modal, read-only dialog with six amounts, three in Lire and three in Euro, and fills
 * them on request. The constructor stores each field under its own index, which differs from its
 * place on the screen, and fill() then addresses the fields by that index. The only arithmetic
 * here is the difference between documents and credit notes in each currency.
 */
#include "accounts/Totali.h"

#include "accounts/Amounts.h"
#include "platform/ui/DialogButtons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace accounts {

Totali::Totali(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Totali conteggiati"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    setAutoFillBackground(true);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    auto* grid = new QGridLayout(frame);
    // Top to bottom: Lire documents, Lire credit notes, Euro documents, Euro credit notes, the totals.
    const struct {
        int index;
        const char* label;
    } rows[] = {{0, "FT / RF in Lire"}, {2, "NC in Lire"},     {1, "FT / RF in Euro"},
                {3, "NC in Euro"},      {4, "Totale in Lire"}, {5, "Totale in Euro"}};
    // Sized before the loop because the rows fill it by index and out of order: the third row on
    // screen, Euro documents, goes to slot 1.
    m_text1.resize(6);
    int r = 0;
    for (const auto& row : rows) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(row.index));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(160);
        QPalette look = edit->palette();
        look.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        edit->setPalette(look);
        auto* label = new QLabel(QString::fromUtf8(row.label), frame);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        m_text1[row.index] = edit;
        ++r;
    }
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    auto buttons = ui::createDialogButtons(this, QStringLiteral("Conferma ed esce (Alt-O)"));
    buttons[1]->hide();
    connect(buttons[0], &QPushButton::clicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(image);
    bottom->addStretch();
    bottom->addWidget(buttons[0]);
    column->addLayout(bottom);
    // The size is fixed once the layout is complete, as the hint depends on the contents, and
    // before centring, which depends on the size.
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
}

// Credit notes are passed as positive amounts because they are subtracted: 500000 and 120000 in
// Lire give 380000 in field 4. Even indexes are Lire, formatted with true; odd ones are Euro, with
// false.
void Totali::fill(double lire, double lireNc, double euro, double euroNc) {
    m_text1[0]->setText(formatAmount(lire, true));
    m_text1[2]->setText(formatAmount(lireNc, true));
    m_text1[1]->setText(formatAmount(euro, false));
    m_text1[3]->setText(formatAmount(euroNc, false));
    m_text1[4]->setText(formatAmount(lire - lireNc, true));
    m_text1[5]->setText(formatAmount(euro - euroNc, false));
}

} // namespace accounts
