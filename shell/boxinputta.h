#pragma once

#include "shell/InputBox.h"

// The text input box: the caller sets the window caption, the prompt `Label` and the maximum length
// of `testo`, shows the box modally and then reads Modulo1::testoinput ("" means nothing to do).
// Letters a to z typed into `testo` become capitals; every other character passes as typed.
class boxinputta : public InputBox {
    Q_OBJECT
public:
    explicit boxinputta(QWidget* parent = nullptr);

    // Sets caption, prompt and length, shows the box modally and returns Modulo1::testoinput.
    static QString ask(const QString& caption, const QString& prompt, int maxLength);
};
