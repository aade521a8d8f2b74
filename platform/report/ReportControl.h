#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace report {

// Where a report goes when it runs.
enum class Destination { Window = 0, Printer = 1 };

// The report control of a printing window (named cri there): the report file, the selection formula,
// the window that hosts a preview and the destination. Setting the action to 1 runs the report.
// A value set stays until the window sets it again.
//
// Errors of a run come as ReportError: 20504 report file missing, 20515 selection formula,
// 20525 report definition, 20526 no printer, 20545 printer fault, 20599 database.
class ReportControl : public QObject {
    Q_OBJECT
  public:
    explicit ReportControl(QObject* parent = nullptr);

    QString reportFileName() const { return m_reportFileName; }
    void setReportFileName(const QString& fileName) { m_reportFileName = fileName; }

    QString selectionFormula() const { return m_selectionFormula; }
    void setSelectionFormula(const QString& formula) { m_selectionFormula = formula; }

    QWidget* parentWindow() const { return m_parentWindow; }
    void setParentWindow(QWidget* window) { m_parentWindow = window; }

    Destination destination() const { return m_destination; }
    void setDestination(Destination destination) { m_destination = destination; }
    void setDestination(int destination) {
        m_destination = destination == 1 ? Destination::Printer : Destination::Window;
    }

    // The database the reports read, by bare name in the working folder.
    QString databaseFileName() const { return m_databaseFileName; }
    void setDatabaseFileName(const QString& fileName) { m_databaseFileName = fileName; }

    // Action 1 runs the report; any other value does nothing.
    void setAction(int action);
    // Reads the report's data and shows it in the parent window (Form2 when none is set) or sends it
    // to the default printer. A preview returns as soon as it shows.
    void run();

  private:
    QString m_reportFileName;
    QString m_selectionFormula;
    QPointer<QWidget> m_parentWindow;
    Destination m_destination = Destination::Window;
    QString m_databaseFileName = QStringLiteral("ambrevo4.mdb");
};

} // namespace report
