#pragma once

#include "shell/InputBox.h"

// The code input box: an article code typed on the keyboard or read by a bar-code reader that types
// like one and ends with Enter. At most 18 characters: digits, capitals (a to z become capitals),
// blank, "-" and "/". The answer is in Modulo1::testoinput once the modal show returns.
class boxinputta2 : public InputBox {
    Q_OBJECT
public:
    explicit boxinputta2(QWidget* parent = nullptr);

    // Shows the box modally and returns Modulo1::testoinput.
    static QString ask();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
