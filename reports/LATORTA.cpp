#include "reports/LATORTA.h"

#include "reports/Figures.h"

#include "platform/ui/DialogButtons.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

namespace reports {

LATORTA::LATORTA(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Grafico Incidenza sul Totale"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignRight);
    auto* view = new QChartView(m_chart, this);
    view->setObjectName(QStringLiteral("Graph1"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 280);
    layout->addWidget(view);

    auto* fields = new QGridLayout;
    const QStringList labels = {QStringLiteral("Totale Generale"), QStringLiteral("Cliente considerato"),
                                QStringLiteral("Incidenza %")};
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
    const double customer = shownNumber(m_text1[1]->text());
    m_chart->removeAllSeries();
    auto* series = new QPieSeries;
    series->append(QStringLiteral("Altri clienti"), total - customer);
    QPieSlice* slice = series->append(m_text1[3]->text(), customer);
    slice->setExploded(true);
    m_chart->addSeries(series);
}

} // namespace reports
