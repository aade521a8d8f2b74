#pragma once

#include <QObject>
#include <QString>

namespace ui {

// Sets a text field of a window that is opened by class name, before the window shows: the caller
// of the date dialog hands it its mode through the field `Text2` this way. The field is found by its
// objectName and given the text through its "text" property. Active while the object lives.
class FieldPreset : public QObject {
    Q_OBJECT
public:
    FieldPreset(const QString& className, const QString& field, const QString& text);
    ~FieldPreset() override;

    // True once the window showed with the field found and set.
    bool applied() const { return m_applied; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_className;
    QString m_field;
    QString m_text;
    bool m_applied = false;
};

} // namespace ui
