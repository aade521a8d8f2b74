#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

// The purge of old records: the documents and register rows of the ticked kinds dated in a range.
class Eliminazioni : public QDialog {
    Q_OBJECT
public:
    explicit Eliminazioni(QWidget* parent = nullptr);

    void start(); // Command3d1(1)
    void warning(); // Command3d1(2)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool checkDates();
    bool closeWindows();

    QList<QLineEdit*> m_text1;
    QList<QCheckBox*> m_scelta;
    QLabel* m_panel1 = nullptr;
    bool m_checking = false; // a date field's leave check is showing its message
};

} // namespace reports
