#pragma once
// The program's charts, drawn by a library of their own that is loaded when the first chart is made:
// the program starts without Qt Charts and the libraries it brings, which the first screen never uses.
// The windows see a chart only through this interface.
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace charts {

class ChartPanel {
public:
    virtual ~ChartPanel() = default;

    // The chart's view, a child of the widget the panel was made for (deleted with it), named
    // "Graph1", antialiased, at least that large.
    virtual QWidget* view() const = 0;
    // The chart shown in the view (a QChart), for whoever looks into it.
    virtual QObject* chart() const = 0;
    // The legend beside the chart (`shown`, at the right) or none.
    virtual void setLegendAtRight(bool shown) = 0;
    // A pie of the slices, by name and value, in order; the slice at `standingOut` drawn apart.
    virtual void showPie(const QList<QPair<QString, double>>& slices, int standingOut) = 0;
    // One set of bars named `setName`, a value per category, under `title`; the values' axis
    // labelled in whole numbers.
    virtual void showBars(const QString& setName, const QStringList& categories, const QList<double>& values,
                          const QString& title) = 0;
};

// A chart panel in `parent`, its view at least `minimumWidth` x `minimumHeight`; null when the chart
// library cannot be loaded (said once on the error output, naming the file and why).
std::unique_ptr<ChartPanel> makeChartPanel(QWidget* parent, int minimumWidth, int minimumHeight);

// The entry point the chart library exports, by this name.
using MakeChartPanel = ChartPanel* (*)(QWidget* parent, int minimumWidth, int minimumHeight);
inline constexpr const char* kMakeChartPanel = "ambrevoMakeChartPanel";

// The chart library of a program's folder, libambrevocharts.so there and nowhere else, so that a
// program never draws with the charts of another build.
struct ChartLibrary {
    MakeChartPanel make = nullptr; // null when it could not be loaded
    QString file;                  // the library's file
    QString error;                 // why it could not be loaded, naming the file
};
ChartLibrary loadChartLibrary(const QString& folder);

} // namespace charts
