#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The warning shown while a download's server has been silent for two minutes: "Termina" ends the
// program, "Attendi" (Esc, the close box) hides the warning and waits two more minutes.
class frmTimeOut : public QDialog {
    Q_OBJECT
public:
    explicit frmTimeOut(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnTermina = nullptr;
    QPushButton* btnAttendi = nullptr;

signals:
    void terminateRequested();
    void hidden(); // for whatever reason: the wait starts again

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
