#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace report {
class ReportControl;
}

namespace reports {

// The preview of the documents of one kind and year dated in one chosen month.
class staeledoc : public QWidget {
    Q_OBJECT
public:
    explicit staeledoc(QWidget* parent = nullptr);

    // The kind caption and the year handed over by the list.
    void setSelection(const QString& kindCaption, const QString& year);
    void start(); // Command3d1(1) "Avvia l'operazione"

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_label2 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QList<QRadioButton*> m_opti;
    report::ReportControl* m_cri = nullptr;
    bool m_shown = false;
};

} // namespace reports
