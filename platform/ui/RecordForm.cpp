/*
 * Moves values between a window's controls and the columns of a record set, through a list of
 * bindings that bind() builds and load(), store() and clear() walk in binding order. Those three
 * treat check boxes apart; the other kinds go through textOf() and setTextOf(), which choose by
 * widget class. The list holds plain pointers it does not own, so a bound control must outlive its
 * use here.
 */
#include "platform/ui/RecordForm.h"

#include "platform/db/Recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

void RecordForm::bind(const BoundField& field) {
    Q_ASSERT(field.control);
    QLineEdit* edit = qobject_cast<QLineEdit*>(field.control);
    if (!edit)
        if (auto* combo = qobject_cast<QComboBox*>(field.control); combo && combo->isEditable())
            edit = combo->lineEdit();
    // `edit` stays null for a check box, a text editor or a fixed-list combo box: their filter and
    // maximum length are ignored.
    if (edit) setKeyFilter(edit, field.filter, field.maxLength);
    m_fields.append(field);
}

QWidget* RecordForm::control(const QString& field) const {
    // With a column bound twice, the first binding is the one found.
    for (const BoundField& f : m_fields)
        if (f.field.compare(field, Qt::CaseInsensitive) == 0) return f.control;
    return nullptr;
}

void RecordForm::load(const db::Recordset& rs) const {
    for (const BoundField& f : m_fields) {
        if (!f.control) continue;
        if (auto* check = qobject_cast<QCheckBox*>(f.control)) {
            // Any number but 0 checks the box, so a stored -1 shows checked and store() writes it
            // back as 1.
            check->setChecked(!rs.isNull(f.field) && rs.number(f.field) != 0);
            continue;
        }
        setTextOf(f.control, rs.isNull(f.field) ? f.nullText : rs.text(f.field));
    }
}

void RecordForm::store(db::Recordset& rs) const {
    for (const BoundField& f : m_fields) {
        if (!f.control || f.readOnly) continue;
        if (auto* check = qobject_cast<QCheckBox*>(f.control)) {
            rs.setField(f.field, check->isChecked() ? 1 : 0);
            continue;
        }
        const QString text = textOf(f.control);
        // Only a text of no characters takes emptyValue; a single space is written as it stands.
        rs.setField(f.field, text.isEmpty() && f.emptyValue.isValid() ? f.emptyValue : QVariant(text));
    }
}

void RecordForm::clear() const {
    // Read-only fields are emptied too, and nullText is not used.
    for (const BoundField& f : m_fields) {
        if (!f.control) continue;
        if (auto* check = qobject_cast<QCheckBox*>(f.control))
            check->setChecked(false);
        else
            setTextOf(f.control, QString());
    }
}

QString RecordForm::textOf(const QWidget* control) {
    if (auto* e = qobject_cast<const QLineEdit*>(control)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(control)) return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(control)) return t->toPlainText();
    if (auto* k = qobject_cast<const QCheckBox*>(control))
        return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return control ? control->property("text").toString() : QString();
}

void RecordForm::setTextOf(QWidget* control, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        // A key filter acts on what the user types: a stored value is shown as it is.
        e->setText(text);
        // setText() leaves the cursor at the end, which would show a long text by its tail.
        e->setCursorPosition(0);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // The match ignores case, and a text not in the list gives index -1, which leaves
            // nothing selected.
            c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        p->setPlainText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(control)) {
        t->setPlainText(text);
    } else if (auto* k = qobject_cast<QCheckBox*>(control)) {
        k->setChecked(!text.isEmpty() && text != QLatin1String("0"));
    } else if (control) {
        control->setProperty("text", text);
    }
}

} // namespace ui
