#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>

// What a user does on a closed drop-down list without picking one of its rows.
enum class Browse {
    Leave,    // types `typed` (an editable box), then leaves the box with Tab
    GiveUp,   // types `typed`, gives it up with Esc, then leaves the box with Tab
    ArrowKey, // presses Down, closes with Esc whatever list it opens, then leaves the box with Tab
    Wheel,    // turns the mouse wheel over the box
};

inline void browseWithoutPicking(QComboBox* box, Browse how, const QString& typed = {}) {
    switch (how) {
    case Browse::Leave:
        if (!typed.isEmpty()) QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        break;
    case Browse::GiveUp:
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Escape);
        QTest::keyClick(box, Qt::Key_Tab);
        break;
    case Browse::ArrowKey:
        QTest::keyClick(box, Qt::Key_Down);
        QTRY_VERIFY(box->view()->isVisible());
        QTest::keyClick(box->view(), Qt::Key_Escape);
        QTRY_VERIFY(!box->view()->isVisible());
        QTest::keyClick(box, Qt::Key_Tab);
        break;
    case Browse::Wheel: {
        const QPointF at = box->rect().center();
        QWheelEvent wheel(at, box->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        break;
    }
    }
}
