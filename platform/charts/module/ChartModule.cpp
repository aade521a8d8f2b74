// The chart library: the program's charts drawn with Qt Charts, made through the one entry point it
// exports. Loaded by makeChartPanel() when the first chart is made.
#include "platform/charts/ChartPanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QValueAxis>

namespace charts {

namespace {

// Each show call drops the earlier series and gives the chart a new one, which the chart then
// owns. Once the chart is gone its guarded pointer reads null, and the drawing calls do nothing.
class QtChartPanel final : public ChartPanel {
public:
    QtChartPanel(QWidget* parent, int minimumWidth, int minimumHeight) : m_chart(new QChart) {
        m_view = new QChartView(m_chart, parent);
        m_view->setObjectName(QStringLiteral("Graph1"));
        m_view->setRenderHint(QPainter::Antialiasing);
        m_view->setMinimumSize(minimumWidth, minimumHeight);
    }

    // Null once the view has been deleted along with its parent.
    QWidget* view() const override { return m_view; }
    QObject* chart() const override { return m_chart; }

    void setLegendAtRight(bool shown) override {
        if (!m_chart) return;
        m_chart->legend()->setVisible(shown);
        if (shown) m_chart->legend()->setAlignment(Qt::AlignRight);
    }

    void showPie(const QList<QPair<QString, double>>& slices, int standingOut) override {
        if (!m_chart) return;
        m_chart->removeAllSeries();
        auto* series = new QPieSeries;
        for (int i = 0; i < slices.size(); ++i) {
            QPieSlice* slice = series->append(slices[i].first, slices[i].second);
            // Compared by position: with 1, the second slice is drawn apart. An index outside the
            // list, such as -1, leaves the pie whole.
            slice->setExploded(i == standingOut);
        }
        m_chart->addSeries(series);
    }

    void showBars(const QString& setName, const QStringList& categories, const QList<double>& values,
                  const QString& title) override {
        if (!m_chart) return;
        m_chart->removeAllSeries();
        // Removing the series leaves the axes in place; without this loop a second call would add
        // another pair beside the first.
        for (QAbstractAxis* axis : m_chart->axes())
            m_chart->removeAxis(axis);
        auto* set = new QBarSet(setName);
        // Values meet categories by position, so both lists must follow the same order.
        for (double v : values)
            set->append(v);
        auto* series = new QBarSeries;
        series->append(set);
        m_chart->addSeries(series);
        auto* across = new QBarCategoryAxis;
        across->append(categories);
        m_chart->addAxis(across, Qt::AlignBottom);
        // An axis can be attached only when it and the series are already on the same chart, hence
        // the adds come first.
        series->attachAxis(across);
        auto* up = new QValueAxis;
        // Rounds the labels only: a tick at 12.6 reads "13", while the bars keep their exact
        // height.
        up->setLabelFormat(QStringLiteral("%.0f"));
        m_chart->addAxis(up, Qt::AlignLeft);
        series->attachAxis(up);
        m_chart->setTitle(title);
    }

private:
    // The view owns the chart, its parent the view: the panel may outlive both.
    QPointer<QChart> m_chart;
    QPointer<QChartView> m_view;
};

} // namespace

} // namespace charts

// C linkage keeps the exported name unmangled, so the loader can find it by the text in
// kMakeChartPanel. Name and parameters must match that constant and the MakeChartPanel type, as
// the cast there checks nothing. The caller owns the returned panel.
extern "C" Q_DECL_EXPORT charts::ChartPanel* ambrevoMakeChartPanel(QWidget* parent, int minimumWidth,
                                                                   int minimumHeight) {
    return new charts::QtChartPanel(parent, minimumWidth, minimumHeight);
}
