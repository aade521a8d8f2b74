#include "shell/boxinputta.h"

#include "platform/ui/Windows.h"
#include "shell/CharacterFilter.h"
#include "shell/Modulo1.h"

#include <QLabel>
#include <QLineEdit>

boxinputta::boxinputta(QWidget* parent) : InputBox(parent) {
    CharacterFilter::capitals(testo);
}

QString boxinputta::ask(const QString& caption, const QString& prompt, int maxLength) {
    ui::Windows::execWith<boxinputta>([&](boxinputta& box) {
        box.setWindowTitle(caption);
        box.Label->setText(prompt);
        box.testo->setMaxLength(maxLength);
    });
    return Modulo1::testoinput;
}
