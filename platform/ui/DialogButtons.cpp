/*
 * Builds the two picture buttons that dialogs share and centres windows on their screen. Both
 * buttons come from one helper, so they differ only in index, picture, tooltip and shortcut.
 */
#include "platform/ui/DialogButtons.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace ui {

namespace {

QPushButton* createPictureButton(QWidget* dialog, int index, QStyle::StandardPixmap picture,
                                 const QString& tooltip, const QKeySequence& shortcut) {
    auto* button = new QPushButton(dialog);
    button->setObjectName(QStringLiteral("bottone_%1").arg(index));
    button->setIcon(dialog->style()->standardIcon(picture));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(tooltip);
    button->setShortcut(shortcut);
    // Picture buttons answer their shortcut and a click, never a stray Enter in a field.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

std::array<QPushButton*, 2> createDialogButtons(QWidget* dialog, const QString& confirmTooltip,
                                                const QString& cancelTooltip) {
    return {
        createPictureButton(dialog, 0, QStyle::SP_DialogOkButton,
                            confirmTooltip.isEmpty() ? QStringLiteral("Conferma (Alt-O)") : confirmTooltip,
                            QKeySequence(Qt::ALT | Qt::Key_O)),
        createPictureButton(dialog, 1, QStyle::SP_DialogCancelButton,
                            cancelTooltip.isEmpty() ? QStringLiteral("Annulla (Alt-X)") : cancelTooltip,
                            QKeySequence(Qt::ALT | Qt::Key_X)),
    };
}

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all the window stays where it is.
    if (!screen) return;
    // A window not yet shown takes its size from its contents only when it is first shown.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    // The frame geometry includes the title bar and borders, and move() on a window places that
    // same outer corner, so the frame as a whole is centred. In an available area of 1920 x 1040
    // at 0,0 a frame of 400 x 300 gets its corner at 760,370.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace ui
