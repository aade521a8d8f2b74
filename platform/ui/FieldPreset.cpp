/*
 * Filters the application's events for the Show of a widget with the given object name and sets
 * the field's text before the window handles that event.
 */
#include "platform/ui/FieldPreset.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>

namespace ui {

FieldPreset::FieldPreset(const QString& className, const QString& field, const QString& text)
    : m_className(className), m_field(field), m_text(text) {
    qApp->installEventFilter(this);
}

FieldPreset::~FieldPreset() {
    if (qApp) qApp->removeEventFilter(this);
}

bool FieldPreset::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType() || watched->objectName() != m_className)
        return false;
    if (QObject* field = watched->findChild<QObject*>(m_field)) {
        field->setProperty("text", m_text);
        m_applied = true;
    }
    // The event is passed on, or the window would miss its own Show.
    return false;
}

} // namespace ui
