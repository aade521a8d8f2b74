/*
 * Shows a year's turnover in thirteen boxes, twelve months and the total, and draws the months as
 * bars. A currency button calls compute(), which has the figures read aside and handed to
 * showFigures(); that fills the boxes, sets the title and redraws the chart. The boxes and the
 * title are also the state drawChart() works from, so they have to be set before it runs. Choosing
 * another year only zeroes the boxes: new figures wait for a currency button.
 */
#include "reports/Statfatt.h"

#include "reports/Figures.h"
#include "reports/Turnover.h"

#include "platform/db/DbError.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ValuesReadAside.h"
#include "platform/ui/YearList.h"
#include "schema/Schema.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// Besides being shown, the Lire caption is how drawChart() recognises the currency: it compares
// the window title with it. Under any other title, the opening one included, the chart is drawn as
// Euro.
const QString lireCaption = QStringLiteral("Statistica fatturato in LIRE");
const QString euroCaption = QStringLiteral("Statistica fatturato in EURO");

} // namespace

Statfatt::Statfatt(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Statistica Fatturato"));
    auto* layout = new QVBoxLayout(this);

    auto* toolBar = new ui::ToolBar(this);
    toolBar->setObjectName(QStringLiteral("SSPanel2"));
    const QStringList currencies = {QStringLiteral("In &Lire"), QStringLiteral("In &Euro")};
    // Button 0 is Lire and button 1 Euro; the comparison with 0 turns the position into the flag
    // compute() takes.
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(currencies[i], toolBar);
        button->setObjectName(QStringLiteral("bottone_%1").arg(i));
        toolBar->layout()->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] { compute(i == 0); });
    }
    toolBar->addStretch();
    auto* anno = new QLabel(QStringLiteral("Anno"), toolBar);
    anno->setObjectName(QStringLiteral("Label1_13"));
    toolBar->layout()->addWidget(anno);
    m_combo1 = ui::createYearCombo(toolBar);
    toolBar->layout()->addWidget(m_combo1);
    // The print button has no report of its own: it is shown disabled, so that it promises nothing.
    toolBar->addButton(3, ui::icon(QStringLiteral("print")), QStringLiteral("Stampa (Alt-S)"));
    toolBar->setEnabled(3, false);
    toolBar->addButton(4, ui::icon(QStringLiteral("exit")), QStringLiteral("Uscita (Alt-U)"));
    connect(toolBar, &ui::ToolBar::clicked, this, [this](int index) {
        if (index == 4) ui::closeWindow(this);
    });
    layout->addWidget(toolBar);

    auto* figures = new QGridLayout;
    const QStringList months = ui::monthNames() + QStringList{QStringLiteral("Totale")};
    // Months fill two blocks of six rows, each a label column and a box column: August, i = 7,
    // falls in row 1 with its label in column 2 and its box in column 3. The total goes below the
    // second block, in row 6. The boxes are appended in this order, so m_text1 holds the months at
    // 0 to 11 and the total at 12.
    for (int i = 0; i < 13; ++i) {
        QLineEdit* box = figureBox(QStringLiteral("Text1_%1").arg(i), this);
        box->setText(QStringLiteral("0"));
        const int row = i == 12 ? 6 : i % 6;
        const int column = i == 12 ? 2 : (i / 6) * 2;
        figures->addWidget(new QLabel(months[i], this), row, column);
        figures->addWidget(box, row, column + 1);
        m_text1 << box;
    }
    layout->addLayout(figures);
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();

    m_chart = charts::makeChartPanel(this, 560, 300);
    // Without a chart panel the window still works with its boxes alone; drawChart() makes the
    // same test.
    if (m_chart) {
        m_chart->setLegendAtRight(false);
        layout->addWidget(m_chart->view());
    }

    connect(m_combo1, &QComboBox::activated, this, [this] { yearChosen(); });
    ui::makeFixedChild(this);
    compute(true);
}

void Statfatt::compute(bool lire) {
    // The year's figures are read off the window's thread and shown once read; a computation asked
    // for meanwhile replaces the one under way.
    const int year = m_combo1->currentText().toInt();
    ui::ValuesReadAside::of(this)->read(
        db::Database::open(schema::kAmbrevoFile),
        [year, lire](db::Database& connection) {
            // This function runs away from the window's thread, so it uses only its copies of the
            // year and the currency and touches no widget. A year without documents travels as an
            // empty list; otherwise entry 0 holds the twelve month texts and entry 1 the total, as
            // showFigures() unpacks them.
            const std::optional<Turnover> figures = computeTurnover(connection, year, lire);
            if (!figures) return QVariantList();
            return QVariantList{QStringList(figures->months.begin(), figures->months.end()), figures->total};
        },
        [this, lire](const QVariantList& figures) { showFigures(figures, lire); },
        [](const db::DbError& e) {
            ui::Messages::refuse(QStringLiteral("Impossibile calcolare la statistica: %1").arg(e.text()));
        });
}

void Statfatt::showFigures(const QVariantList& figures, bool lire) {
    // Returning here leaves the boxes, the title and the chart as they stand.
    if (figures.isEmpty()) return; // the year has no document
    const QStringList months = figures[0].toStringList();
    for (int m = 0; m < 12; ++m)
        m_text1[m]->setText(months.value(m));
    m_text1[12]->setText(figures[1].toString());
    m_text2->setText(lire ? QStringLiteral("LIRE") : QStringLiteral("EURO"));
    setWindowTitle(lire ? lireCaption : euroCaption);
    drawChart();
}

void Statfatt::yearChosen() {
    // The figures of the year left are no longer wanted.
    ui::ValuesReadAside::of(this)->stop();
    // Zeroing comes after the stop, so that figures of the former year do not land on the cleared
    // boxes. The title stays, and with it the currency the empty chart is labelled in.
    for (QLineEdit* box : m_text1)
        box->setText(QStringLiteral("0"));
    drawChart();
}

void Statfatt::drawChart() {
    const bool lire = windowTitle() == lireCaption;
    if (!m_chart) return;
    QStringList categories;
    QList<double> values;
    for (int m = 0; m < 12; ++m) {
        // The bars come from the texts in the boxes, not from the database. In Lire they are
        // scaled to thousands: a month of 2500000 gives a bar of 2500, matching the axis caption.
        values << chartValue(m_text1[m]->text(), lire);
        categories << QString::number(m + 1);
    }
    m_chart->showBars(QStringLiteral("Fatturato"), categories, values,
                      lire ? QStringLiteral("Fatturato in migliaia di Lire")
                           : QStringLiteral("Fatturato in Euro"));
}

} // namespace reports
