#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLineEdit;
class QPushButton;
class QTimer;

// The clock dialog: the current time, refreshed every second, and an entry box for a new time of
// day "hh.mm.ss" that confirm sets on the computer's clock (the date stays), putting the main
// window's time panel back to the live time.
class loriolo : public QDialog {
    Q_OBJECT
public:
    explicit loriolo(QWidget* parent = nullptr);

    QFrame* SSPanel1;
    QLineEdit* Text1; // the time display
    QTimer* Timer1;
    QLineEdit* Text2; // "Nuovo orario"
    std::array<QPushButton*, 2> bottone;

    void confirm();
    void showCurrentTime();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refuse(const QString& message);

    bool m_centred = false;
};
