/*
 * Shows how much of a total belongs to one customer, with the figures in boxes and the same split
 * as a pie. The constructor only lays out empty boxes; showEvent() draws from their text, so a
 * figure changed while the dialog is open does not reach the pie until the next showing. With no
 * chart panel the boxes still appear and only the pie is left out.
 */
#include "reports/LATORTA.h"

#include "reports/Figures.h"

#include "platform/ui/DialogButtons.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace reports {

LATORTA::LATORTA(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Grafico Incidenza sul Totale"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_chart = charts::makeChartPanel(this, 420, 280);
    if (m_chart) {
        m_chart->setLegendAtRight(true);
        layout->addWidget(m_chart->view());
    }

    auto* fields = new QGridLayout;
    const QStringList labels = {QStringLiteral("Totale Generale"), QStringLiteral("Cliente considerato"),
                                QStringLiteral("Incidenza %")};
    // Boxes 0 to 2 take the three labels in order; box 3, the name, is left-aligned on a row of
    // its own.
    for (int i = 0; i < 4; ++i)
        m_text1 << figureBox(QStringLiteral("Text1_%1").arg(i), this,
                             i == 3 ? Qt::AlignLeft : Qt::AlignRight);
    for (int i = 0; i < 3; ++i) {
        fields->addWidget(new QLabel(labels[i], this), 0, i);
        fields->addWidget(m_text1[i], 1, i);
    }
    fields->addWidget(new QLabel(QStringLiteral("Nominativo"), this), 2, 0);
    fields->addWidget(m_text1[3], 2, 1, 1, 2);
    layout->addLayout(fields);
}

void LATORTA::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
    draw();
}

void LATORTA::draw() {
    // The pie is drawn from the two figures as the fields show them.
    const double total = shownNumber(m_text1[0]->text());
    // A total of 1.250.000 with 250.000 for the customer gives slices of 1000000 and 250000; a
    // text that is not a number counts as 0.
    const double customer = shownNumber(m_text1[1]->text());
    if (m_chart)
        m_chart->showPie(
            {{QStringLiteral("Altri clienti"), total - customer}, {m_text1[3]->text(), customer}}, 1);
}

} // namespace reports
