/*
 * Runs a modal text prompt: the key filter is set once for each box, the caption, prompt and
 * length on each call, and the answer comes back through the shared Modulo1::testoinput.
 */
#include "shell/boxinputta.h"

#include "platform/system/Modulo1.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Windows.h"

#include <QLabel>
#include <QLineEdit>

boxinputta::boxinputta(QWidget* parent) : InputBox(parent) {
    ui::setKeyFilter(testo, ui::KeyFilter::PlainCapitals);
}

QString boxinputta::ask(const QString& caption, const QString& prompt, int maxLength) {
    ui::Windows::execWith<boxinputta>([&](boxinputta& box) {
        box.setWindowTitle(caption);
        box.Label->setText(prompt);
        ui::setMaxLength(box.testo, maxLength);
    });
    return Modulo1::testoinput;
}
