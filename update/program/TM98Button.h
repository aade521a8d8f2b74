#pragma once

#include <QColor>
#include <QPushButton>

// The push button of the update program's windows: the program paints its face, with a text and a
// background colour for each of five states, an outline as wide as BorderWidth and, optionally,
// rounded corners. Hover colours show only while the button's window is the active window.
class TM98Button : public QPushButton {
    Q_OBJECT
public:
    enum class DrawState { Normal = 0, MouseOver = 1, PushOver = 2, PushOut = 3, Disabled = 4 };

    explicit TM98Button(const QString& caption = {}, QWidget* parent = nullptr);

    DrawState drawState() const { return m_drawState; }
    // Text and background colour of a state.
    QColor foreground(DrawState state) const;
    QColor background(DrawState state) const;
    void setColours(DrawState state, const QColor& foreground, const QColor& background);

    int radius() const { return m_radius; }
    void setRadius(int radius); // outside 0..255 becomes 16
    bool rounded() const { return m_rounded; }
    void setRounded(bool rounded);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width); // below 1 is ignored

signals:
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateHover();
    void recompute();
    bool windowActive() const;

    struct Pair {
        QColor foreground;
        QColor background;
    };
    Pair m_colours[5];
    bool m_mouseInside = false;
    bool m_pressed = false;
    int m_radius = 16;
    bool m_rounded = false;
    int m_borderWidth = 1;
    DrawState m_drawState = DrawState::Normal;
};
