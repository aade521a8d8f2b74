#pragma once

#include "platform/ui/KeyFilterValidator.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace db {
class Recordset;
}

namespace ui {

// One field of a window bound to one column of a record set.
//
// The control is a QLineEdit, QComboBox (its current text), QCheckBox (0/1), QPlainTextEdit or
// QTextEdit. The key filter and maximum length apply to line edits (and to an editable combo box's
// line edit); nullText is what the control shows when the column is Null.
struct BoundField {
    QWidget* control = nullptr;
    QString field;
    KeyFilter filter = KeyFilter::Free;
    int maxLength = 0;
    QString nullText;
    bool readOnly = false; // shown by load(), never written by store()
    // What store() writes when the control is empty; an invalid value writes Null.
    QVariant emptyValue;
};

// The fields of a window bound to the columns of a record set: cards, lookup tables, settings and
// document headers fill their controls from the current row and write them back through it.
//
//     m_form.bind({.control = m_text1[0], .field = "codice", .filter = ui::KeyFilter::DigitsUpper,
//                  .maxLength = 18});
//     m_form.load(*m_data1);               // the current row into the controls
//     m_data1->edit(); m_form.store(*m_data1); m_data1->update();
//
// store() writes the controls' texts as they stand; the record set converts them to the column's
// type the Italian way and refuses (db::DbError 3421) text that is not a number or a date, before
// anything is written.
class RecordForm {
public:
    // Adds a field and applies its key filter and maximum length to the control.
    void bind(const BoundField& field);
    const QList<BoundField>& fields() const { return m_fields; }
    // The control bound to a column (case-insensitive), nullptr when none is.
    QWidget* control(const QString& field) const;

    // The current row's values into the controls (the Null text where a column is Null).
    void load(const db::Recordset& rs) const;
    // Every writable control's text into the record set's edit buffer (edit() or addNew() pending).
    void store(db::Recordset& rs) const;
    // Empties every control.
    void clear() const;

    // A control's value as text, and setting it, whatever the control's kind.
    static QString textOf(const QWidget* control);
    static void setTextOf(QWidget* control, const QString& text);

private:
    QList<BoundField> m_fields;
};

} // namespace ui
