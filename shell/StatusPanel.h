#pragma once

#include <QLabel>

namespace shell {

// One panel of the main window's status bar `Stabar`, named by its key. A live panel shows the date
// or the time by itself; setText() puts a fixed text in its place until setLive() restores the live
// display. A key panel (caps lock, num lock, insert) shows its label dimmed while the key is off.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    enum class Kind { CapsLock, NumLock, Insert, Text, Date, Time };

    StatusPanel(Kind kind, const QString& key, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QString key() const { return objectName(); }

    void setFixedText(const QString& text);
    void setLive();
    bool isLive() const { return m_live; }
    // Redraws a live panel with the current date or time.
    void refresh();
    // For the key panels: whether the key is on.
    void setKeyState(bool on);
    bool keyState() const { return m_on; }

signals:
    void clicked(const QString& key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture; // the bell of the date panel, the clock of the time panel
    Kind m_kind;
    bool m_live = false;
    bool m_on = false;
};

} // namespace shell
