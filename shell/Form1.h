#pragma once

#include <QPixmap>
#include <QWidget>

namespace shell {

// The splash window shown while the program starts: a frameless window centred on the screen with
// the program's picture.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace shell
