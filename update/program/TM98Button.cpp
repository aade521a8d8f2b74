/*
 * Paints a push button from a table of colour pairs and keeps its look in step with mouse, focus,
 * enabled and window state. The event handlers update two flags, m_pressed and m_mouseInside;
 * recompute turns them into one DrawState and asks for a repaint when it changes. Each handler
 * passes the event to QPushButton as well, which keeps clicks and keyboard use working.
 */
#include "update/program/TM98Button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

TM98Button::TM98Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    const QColor black(0, 0, 0), silver(192, 192, 192), grey(128, 128, 128), white(255, 255, 255);
    m_colours[int(DrawState::Normal)] = {black, silver};
    m_colours[int(DrawState::MouseOver)] = {black, white};
    m_colours[int(DrawState::PushOver)] = {white, grey};
    m_colours[int(DrawState::PushOut)] = {grey, silver};
    // Read once from the application palette, so a later palette change does not reach this pair.
    m_colours[int(DrawState::Disabled)] = {grey, QApplication::palette().color(QPalette::Button)};
    setMouseTracking(true);
}

QColor TM98Button::foreground(DrawState state) const {
    return m_colours[int(state)].foreground;
}

QColor TM98Button::background(DrawState state) const {
    return m_colours[int(state)].background;
}

void TM98Button::setColours(DrawState state, const QColor& foreground, const QColor& background) {
    m_colours[int(state)] = {foreground, background};
    if (state == m_drawState) update();
}

void TM98Button::setRadius(int radius) {
    // An out-of-range radius falls back to 16 instead of the nearest limit: 255 stays 255, 256
    // becomes 16.
    const int value = radius < 0 || radius > 255 ? 16 : radius;
    if (value == m_radius) return;
    m_radius = value;
    update();
}

void TM98Button::setRounded(bool rounded) {
    m_rounded = rounded;
    // The square face covers the whole widget, so Qt may skip erasing behind it; rounded corners
    // leave pixels that need a background.
    setAttribute(Qt::WA_OpaquePaintEvent, !rounded);
    update();
}

void TM98Button::setBorderWidth(int width) {
    if (width < 1 || width == m_borderWidth) return;
    m_borderWidth = width;
    update();
}

bool TM98Button::windowActive() const {
    return window() && window()->isActiveWindow();
}

void TM98Button::recompute() {
    DrawState state;
    if (!isEnabled())
        state = DrawState::Disabled;
    else if (m_pressed)
        state = m_mouseInside ? DrawState::PushOver : DrawState::PushOut;
    else
        state = m_mouseInside ? DrawState::MouseOver : DrawState::Normal;
    // paintEvent calls this method too, so an unchanged state must return before update(), or each
    // paint would request the next one.
    if (state == m_drawState) return;
    m_drawState = state;
    update();
}

void TM98Button::updateHover() {
    const bool hovered = isEnabled() && underMouse() && windowActive();
    if (hovered != m_mouseInside) {
        m_mouseInside = hovered;
        recompute();
        if (hovered) {
            // The hand replaces only a plain arrow, which keeps a cursor set by the owner, and
            // needs a slot connected to clicked.
            if (cursor().shape() == Qt::ArrowCursor && receivers(SIGNAL(clicked(bool))) > 0)
                setCursor(Qt::PointingHandCursor);
            emit mouseEntered();
        } else {
            emit mouseLeft();
        }
    }
    // The pressed or enabled state may have changed while the hover did not.
    recompute();
}

void TM98Button::paintEvent(QPaintEvent*) {
    if (!isEnabled()) m_pressed = false;
    recompute();
    QPainter p(this);
    const QRect client = rect();
    if (m_rounded)
        p.fillRect(client, parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white);
    const Pair colours = m_colours[int(m_drawState)];
    int penWidth = m_borderWidth;
    // Focus or default status widens the outline by one: a border of 1 gives a pen of 2, inset by
    // 1 on each side.
    if (isEnabled() && (hasFocus() || isDefault())) ++penWidth;
    const int half = penWidth / 2;
    const QRect outline(half, half, width() - penWidth, height() - penWidth);
    p.setPen(QPen(colours.foreground, penWidth));
    p.setBrush(colours.background);
    if (m_rounded)
        p.drawRoundedRect(outline, m_radius / 2.0, m_radius / 2.0);
    else
        p.drawRect(outline);

    // Uses the border width, not the pen width, so the caption does not shift when focus arrives.
    const QRect textBox =
        client.adjusted(m_borderWidth + 1, m_borderWidth, -(m_borderWidth + 1), -m_borderWidth);
    p.setFont(font());
    p.setPen(colours.foreground);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextShowMnemonic;
    p.drawText(textBox, flags, text());
    if (hasFocus()) {
        // An empty caption is measured as one space, which gives the focus frame a height.
        const QRect measured =
            p.boundingRect(textBox, flags, text().isEmpty() ? QStringLiteral(" ") : text());
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = measured.adjusted(-2, 0, 2, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void TM98Button::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_pressed = true;
        recompute();
    } else {
        updateHover();
    }
}

void TM98Button::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    if (m_pressed) {
        const QPointF pos = event->position();
        // Qt keeps sending moves to the pressed button when the pointer is outside it, so the
        // position decides between PushOver and PushOut.
        m_mouseInside = pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height();
        recompute();
    }
}

void TM98Button::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before the base class emits clicked, so slots already see the button released.
    if (event->button() == Qt::LeftButton) m_pressed = false;
    QPushButton::mouseReleaseEvent(event);
    updateHover();
}

void TM98Button::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    if (!m_mouseInside && isEnabled() && windowActive()) {
        m_mouseInside = true;
        recompute();
        if (cursor().shape() == Qt::ArrowCursor && receivers(SIGNAL(clicked(bool))) > 0)
            setCursor(Qt::PointingHandCursor);
        emit mouseEntered();
    }
}

void TM98Button::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    // During a press mouseMoveEvent tracks the pointer; for a disabled button changeEvent has
    // already ended the hover.
    if (m_mouseInside && isEnabled() && !m_pressed) {
        m_mouseInside = false;
        recompute();
        emit mouseLeft();
    }
}

void TM98Button::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // Both changes can start or end a hover without the mouse moving.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange) {
        if (!isEnabled()) m_pressed = false;
        updateHover();
        update();
    }
}
