#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>

class QMessageBox;

// Shows the real message boxes while it lives, instead of the script, and answers each one as the
// user does: Enter on the box, which presses its default button. The texts are recorded in order.
// Every box is answered as soon as it is the active window, so no test waits on one.
class KeyedMessageBoxes {
public:
    KeyedMessageBoxes();
    ~KeyedMessageBoxes(); // the script is back, with nothing recorded
    KeyedMessageBoxes(const KeyedMessageBoxes&) = delete;
    KeyedMessageBoxes& operator=(const KeyedMessageBoxes&) = delete;

    QStringList texts() const { return m_texts; }
    // Waits until `count` boxes have been answered and none is open.
    bool answered(int count = 1) const;

private:
    QTimer m_poll;
    QPointer<QMessageBox> m_last;
    QStringList m_texts;
};
