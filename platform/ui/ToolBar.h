#pragma once

#include <QMap>
#include <QWidget>
#include <initializer_list>

class QAbstractButton;
class QHBoxLayout;
class QIcon;
class QToolButton;

namespace ui {

// A window's toolbar panel (`SSPanel1`, `SSPanel2`): a row of picture buttons, the control array
// `ordinati`, each button named "ordinati_<index>". A tooltip such as "Salva (Alt-L)" also gives the
// button its shortcut, Alt+L. Every click reports the button's index.
//
// Tab and Shift+Tab go round the window's fields and lists, never to a toolbar's command: no button of
// the bar (whoever made it) takes the keyboard focus. One is pressed by its access key or shortcut, the
// menus or the mouse; so a key typed on never lands on a command, nor Space or Return presses one.
class ToolBar : public QWidget {
    Q_OBJECT
public:
    // One button of a window's toolbar design: its index, the name of its picture (ui::icon) and
    // its tooltip.
    struct Button {
        int index;
        const char* icon;
        const char* tooltip;
    };

    explicit ToolBar(QWidget* parent = nullptr);

    QToolButton* addButton(int index, const QIcon& icon, const QString& tooltip);
    // A button that shows a caption instead of a picture; raised, so that it reads as a button and
    // not as a label.
    QToolButton* addTextButton(int index, const QString& text, const QString& tooltip);
    // Adds the buttons of a design in its order.
    void addButtons(std::initializer_list<Button> buttons);
    void addSeparator();
    void addStretch();
    QToolButton* button(int index) const;

    using QWidget::setEnabled;
    void setEnabled(int index, bool enabled);

    // The shortcut named by a tooltip's "(Alt-X)"; empty when the tooltip names none.
    static QKeySequence shortcutOf(const QString& tooltip);
    // A toolbar's command standing elsewhere (beside the box it acts on) follows the bar's rule.
    static void keepOffTabChain(QAbstractButton* command);

signals:
    void clicked(int index);

protected:
    bool event(QEvent* event) override;

private:
    QHBoxLayout* m_row;
    QMap<int, QToolButton*> m_buttons;
};

} // namespace ui
