#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextEdit>

namespace ui {

namespace {

constexpr const char* lookProperty = "ambrevoFieldLook";
constexpr const char* focusedProperty = "ambrevoFieldFocused";
constexpr const char* selectOnReleaseProperty = "ambrevoSelectOnRelease";
constexpr int FewCharacters = 5;

// Recolours a field when it gains or loses the focus. One filter serves every field.
class FieldFocusFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn) {
            // A field left for a message box or another window keeps its colour while away; when the
            // focus comes back to another field, that one is no longer current.
            if (m_current && m_current != field) rest(m_current);
            m_current = field;
            // Coming back from a drop-down list or another application is no new entry: the field
            // is already coloured and the clipboard is kept.
            if (field->property(focusedProperty).toBool()) return false;
            field->setProperty(focusedProperty, true);
            paintField(field, focusedFieldColour);
            QGuiApplication::clipboard()->clear();
            selectFewCharacters(field, static_cast<QFocusEvent*>(event)->reason());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            selectOnRelease(field);
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving for a drop-down list or another application keeps the field current in its window.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
            rest(field);
            if (m_current == field) m_current = nullptr;
        }
        return false;
    }

private:
    // A box that takes a few characters (a price list, a discount) is entered to be replaced: its
    // text is selected. A click places the cursor after the focus arrives, so a box entered by a
    // click is selected when the button is released, unless the user dragged a selection.
    static void selectFewCharacters(QWidget* field, Qt::FocusReason reason) {
        auto* edit = qobject_cast<QLineEdit*>(field);
        if (!edit || edit->isReadOnly()) return;
        const int limit = typingLimit(edit);
        if (limit == 0 || limit > FewCharacters) return;
        if (reason == Qt::MouseFocusReason)
            edit->setProperty(selectOnReleaseProperty, true);
        else
            edit->selectAll();
    }

    static void selectOnRelease(QWidget* field) {
        if (!field->property(selectOnReleaseProperty).toBool()) return;
        field->setProperty(selectOnReleaseProperty, false);
        auto* edit = static_cast<QLineEdit*>(field);
        if (!edit->hasSelectedText()) edit->selectAll();
    }

    static void rest(QWidget* field) {
        field->setProperty(focusedProperty, false);
        paintField(field, restingFieldColour);
    }

    QPointer<QWidget> m_current; // the field that last received the focus
};

FieldFocusFilter* focusFilter() {
    static FieldFocusFilter* filter = new FieldFocusFilter(qApp);
    return filter;
}

// The line edit inside a combo or spin box is painted and focused through its owner.
bool isField(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QWidget* owner = edit->parentWidget();
        return !qobject_cast<QComboBox*>(owner) && !qobject_cast<QAbstractSpinBox*>(owner);
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->isEditable();
    return qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QAbstractSpinBox*>(widget);
}

void applyTo(QWidget* field) {
    // Every one-line field, a combo box's own included, keeps to one line of text.
    if (auto* edit = qobject_cast<QLineEdit*>(field);
        edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
        guardOneLineField(edit);
    guardTextBox(field);
    if (!isField(field) || field->property(lookProperty).toBool()) return;
    field->setProperty(lookProperty, true);
    paintField(field, restingFieldColour);
    field->installEventFilter(focusFilter());
}

} // namespace

void paintField(QWidget* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Disabled, QPalette::Base, readOnlyFieldColour);
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    field->setPalette(palette);
}

void keepRestingColour(QWidget* field) {
    field->setProperty(lookProperty, true);
    paintField(field, restingFieldColour);
}

void keepReadOnlyColour(QWidget* field) {
    field->setProperty(lookProperty, true);
    paintField(field, readOnlyFieldColour);
}

void applyFieldLook(QWidget* window) {
    applyTo(window);
    for (QWidget* child : window->findChildren<QWidget*>())
        applyTo(child);
}

QString ordinaryText(int characters) {
    static const QString ordinary = QStringLiteral("CONSEGNA A CURA DEL VETTORE, PORTO FRANCO A FORLÌ; ");
    QString text;
    text.reserve(characters);
    while (text.size() < characters)
        text += ordinary.left(characters - text.size());
    return text;
}

int ordinaryFieldWidth(const QLineEdit* edit, int characters) {
    // As QLineEdit sizes itself: the text, its side margins of 2 pixels and the caret, the edit's
    // text and contents margins, then the style's frame.
    constexpr int SideMargin = 2;
    const QMargins text = edit->textMargins();
    const QMargins contents = edit->contentsMargins();
    const int width = edit->fontMetrics().horizontalAdvance(ordinaryText(characters)) + 2 * SideMargin + 1 +
                      text.left() + text.right() + contents.left() + contents.right();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return edit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, edit->fontMetrics().height()), edit)
        .width();
}

} // namespace ui
