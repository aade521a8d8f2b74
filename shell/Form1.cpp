#include "Form1.h"

#include "Pictures.h"
#include "platform/ui/DialogButtons.h"

#include <QPainter>

namespace shell {

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(splashPicture(QSize(480, 320))) {
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(m_picture.size());
    setWindowIcon(programIcon());
    ui::centreOnScreen(this);
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

} // namespace shell
