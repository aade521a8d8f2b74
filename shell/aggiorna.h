#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

// The database upgrade window, shown modally at start-up when the stored version is missing or not
// the current one. Confirm runs the upgrade and closes the window once the version is recorded;
// cancel, Escape and the close command close it only while the database is not up to date, and the
// caller then ends the program. exec() returns Accepted only when the upgrade was recorded.
class aggiorna : public QDialog {
    Q_OBJECT
public:
    explicit aggiorna(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Picture1 = nullptr;
    std::array<QPushButton*, 2> bottone{};

public slots:
    void reject() override;

private:
    void buildControls();
    void aggiornaarchivi();
};
