#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// What the two input boxes share: a prompt `Label`, the answer field `testo`, the confirm and cancel
// buttons `bottone(0)`/`bottone(1)` and a picture `Image1` at the lower left.
//
// The answer goes to Modulo1::testoinput: the whole text of `testo` on confirm (the button, Alt+O,
// or Enter in the field), the empty text on cancel (the button, Alt+X, or the window's close box).
// Escape does nothing. Neither button is the dialog's default.
class InputBox : public QDialog {
    Q_OBJECT
public:
    QLabel* Label;
    QLineEdit* testo;
    std::array<QPushButton*, 2> bottone;
    QLabel* Image1;

    void confirm();
    void reject() override;

protected:
    explicit InputBox(QWidget* parent = nullptr);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_centred = false;
};
