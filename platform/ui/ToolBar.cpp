/*
 * Lays command buttons out in one horizontal row and reports their clicks by index. addButton
 * builds a button, takes its shortcut from the tooltip and files it in the map that button() and
 * setEnabled() look up; addTextButton and addButtons go through it. Separately, event() takes the
 * keyboard focus from command buttons that reach the bar by another way.
 */
#include "platform/ui/ToolBar.h"

#include "platform/ui/Icons.h"

#include <QChildEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace ui {

ToolBar::ToolBar(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this)) {
    m_row->setContentsMargins(2, 2, 2, 2);
    m_row->setSpacing(2);
}

QToolButton* ToolBar::addButton(int index, const QIcon& icon, const QString& tooltip) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ordinati_%1").arg(index));
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setShortcut(shortcutOf(tooltip));
    keepOffTabChain(button);
    connect(button, &QToolButton::clicked, this, [this, index] { emit clicked(index); });
    m_row->addWidget(button);
    // A second button with the same index replaces the first in the map, though both stay in the
    // row and report that index.
    m_buttons.insert(index, button);
    return button;
}

QToolButton* ToolBar::addTextButton(int index, const QString& text, const QString& tooltip) {
    QToolButton* button = addButton(index, QIcon(), tooltip);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(false);
    button->setShortcut(shortcutOf(tooltip)); // the text has replaced it
    keepOffTabChain(button);
    return button;
}

void ToolBar::addButtons(std::initializer_list<Button> buttons) {
    for (const Button& b : buttons)
        addButton(b.index, icon(QString::fromLatin1(b.icon)), QString::fromUtf8(b.tooltip));
}

void ToolBar::addSeparator() {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    m_row->addWidget(line);
}

void ToolBar::addStretch() {
    m_row->addStretch();
}

QToolButton* ToolBar::button(int index) const {
    // An index with no button gives null, which setEnabled relies on to ignore it.
    return m_buttons.value(index);
}

void ToolBar::setEnabled(int index, bool enabled) {
    if (QToolButton* b = button(index)) b->setEnabled(enabled);
}

void ToolBar::keepOffTabChain(QAbstractButton* command) {
    command->setFocusPolicy(Qt::NoFocus);
}

bool ToolBar::event(QEvent* event) {
    // Every command button of the bar, once made: also those a window adds to the bar's row itself. A
    // check box standing in the bar is an option the user sets, not a command, and keeps its place.
    if (event->type() == QEvent::ChildPolished) {
        // ChildAdded would come too early: it is sent while the child's base class is being
        // constructed, when the casts below cannot yet recognise a button.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (qobject_cast<QToolButton*>(child) || qobject_cast<QPushButton*>(child))
            keepOffTabChain(static_cast<QAbstractButton*>(child));
    }
    return QWidget::event(event);
}

QKeySequence ToolBar::shortcutOf(const QString& tooltip) {
    // Letter case is ignored and exactly one word character is accepted: "(alt-l)" gives Alt+L,
    // while "(Alt-F4)" does not match and gives an empty shortcut.
    static const QRegularExpression altKey(QStringLiteral("\\(Alt-(\\w)\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = altKey.match(tooltip);
    if (!match.hasMatch()) return {};
    return QKeySequence(QStringLiteral("Alt+") + match.captured(1).toUpper());
}

} // namespace ui
