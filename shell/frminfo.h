#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The information dialog: the program's name and copyright terms, and the button that hands the
// product code, the application's title and its folder to the update service.
class frminfo : public QDialog {
    Q_OBJECT
public:
    explicit frminfo(QWidget* parent = nullptr);

    static QString productCode(); // "ZT7301"
    // Where the update library is looked for: the program's folder unless set otherwise.
    static void setUpdateLibraryPath(const QString& path);

    QLabel* Picture2 = nullptr;
    QFrame* SSPanel1 = nullptr;
    QFrame* Picture1 = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QPushButton* SSCommand2 = nullptr;

public slots:
    // Only SSCommand1 closes the dialog: Escape and the system's close command do nothing.
    void reject() override {}

private:
    void buildControls();
    void AvviaAggiornamento();
};
