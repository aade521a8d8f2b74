/*
 * Builds one status bar panel whose kind, fixed at construction, decides its text, picture and
 * behaviour. Date and time panels start live and take the current value whenever refresh() is
 * called; no timer runs here, so the caller sets the pace. A fixed text switches m_live off, which
 * makes refresh() leave it alone until setLive().
 */
#include "StatusPanel.h"

#include "platform/money/Money.h"
#include "platform/ui/Pictures.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>

namespace shell {

StatusPanel::StatusPanel(Kind kind, const QString& key, QWidget* parent) : QLabel(parent), m_kind(kind) {
    setObjectName(key);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setMargin(1);
    m_live = kind == Kind::Date || kind == Kind::Time;
    switch (kind) {
    case Kind::CapsLock:
        setText(QStringLiteral("BLOC MAIUSC"));
        break;
    case Kind::NumLock:
        setText(QStringLiteral("NUM"));
        break;
    case Kind::Insert:
        setText(QStringLiteral("INS"));
        break;
    default:
        break;
    }
    if (kind == Kind::CapsLock || kind == Kind::NumLock || kind == Kind::Insert) setKeyState(false);
    if (kind == Kind::Date) m_picture = ui::bellPicture();
    if (kind == Kind::Time) m_picture = ui::clockPicture();
    // The left 20 pixels are kept free of text for the picture that paintEvent() draws at x = 4.
    if (!m_picture.isNull()) setContentsMargins(20, 0, 0, 0);
    refresh();
}

void StatusPanel::setFixedText(const QString& text) {
    m_live = false;
    setText(text);
}

void StatusPanel::setLive() {
    // Without this test refresh() would write the time into panels of the other kinds.
    if (m_kind != Kind::Date && m_kind != Kind::Time) return;
    m_live = true;
    refresh();
}

void StatusPanel::refresh() {
    if (!m_live) return;
    const QDateTime now = QDateTime::currentDateTime();
    setText(m_kind == Kind::Date ? money::formatDate(now.date()) : money::formatTime(now.time()));
}

void StatusPanel::setKeyState(bool on) {
    m_on = on;
    // A key that is off shows its label greyed, as a keyboard light that is out.
    setEnabled(on);
}

void StatusPanel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit clicked(key());
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (m_picture.isNull()) return;
    QPainter p(this);
    // Centred in height: a 16-pixel picture in a 24-pixel panel starts at y = 4.
    p.drawPixmap(4, (height() - m_picture.height()) / 2, m_picture);
}

} // namespace shell
