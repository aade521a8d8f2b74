/*
 * Gives the entry dialogs a common way to refuse input, to finish their layout and to build the
 * cancel and save buttons. The order matters: createCommandButtons names its buttons so that
 * finishDialog, run later on the same dialog, can find them and take their focus away.
 */
#include "accounts/DialogSupport.h"

#include "platform/ui/DialogButtons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QAbstractButton>
#include <QDialog>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace accounts {

void refuseAt(QWidget* field, const QString& text, bool applicationTitle) {
    if (applicationTitle)
        ui::Messages::show(text, ui::Buttons::Ok, ui::Icon::Information);
    else
        ui::Messages::refuse(text);
    if (!field) return;
    // The field is also the context of the timer below, so the second call is dropped if the field
    // is destroyed first.
    field->setFocus();
    // The focus may still be moving when the message closes.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

void finishDialog(QDialog* dialog) {
    // Pressing a button never leaves a field: the buttons take no focus, and the checks run on
    // the fields when the dialog confirms.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Buttons are recognised by object name, so one that is added or named after this loop
        // keeps its focus policy.
        const QString name = button->objectName();
        if (name.startsWith(QLatin1String("bottone_")) || name.startsWith(QLatin1String("Command3d1_")))
            button->setFocusPolicy(Qt::NoFocus);
    }
    // The size hint is taken once: widgets and layouts must be in place by now.
    dialog->setFixedSize(dialog->sizeHint());
    ui::centreOnScreen(dialog);
    QObject::connect(dialog, &QDialog::finished, dialog, [] {
        if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
    });
}

std::array<QToolButton*, 2> createCommandButtons(QDialog* dialog, const QString& saveTooltip) {
    // The index is both the slot in the returned array and the suffix of the object name, so
    // Command3d1_1 is buttons[1].
    const struct {
        int index;
        QStyle::StandardPixmap picture;
        QString tooltip;
        QKeySequence key;
    } designs[] = {{0, QStyle::SP_DialogCancelButton,
                    QStringLiteral("Interrompe l'operazione e esce (Alt-X)"),
                    QKeySequence(Qt::ALT | Qt::Key_X)},
                   {1, QStyle::SP_DialogOkButton, saveTooltip, QKeySequence(Qt::ALT | Qt::Key_O)}};
    std::array<QToolButton*, 2> buttons{};
    for (const auto& d : designs) {
        auto* b = new QToolButton(dialog);
        b->setObjectName(QStringLiteral("Command3d1_%1").arg(d.index));
        b->setIcon(dialog->style()->standardIcon(d.picture));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(d.tooltip);
        b->setShortcut(d.key);
        buttons[d.index] = b;
    }
    return buttons;
}

} // namespace accounts
