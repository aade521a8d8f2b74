#pragma once

#include "platform/db/Database.h"

#include <QComboBox>
#include <QStringList>
#include <functional>

class QStandardItemModel;

namespace contacts {

// A drop-down list over a lookup table that reads the table again each time it opens and shows
// several of its columns; the combo's text is the first column of the chosen row (a copy, never a
// key). While the list is closed the keyboard does not type into it: Esc runs `onEscape` and every
// other typed key is dropped.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    LookupCombo(db::DatabasePtr db, QString table, QStringList columns, QStringList headings,
                QWidget* parent = nullptr);

    // The value of a column of the chosen row; "" when no row is chosen.
    QString chosen(int column) const;
    void reread();
    void setEscapeAction(std::function<void()> action) { m_onEscape = std::move(action); }
    void setKeysAllowed(bool allowed) { m_keysAllowed = allowed; }

    void showPopup() override;

signals:
    void rowChosen(); // the list closed on a row

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::DatabasePtr m_db;
    QString m_table;
    QStringList m_columns;
    QStandardItemModel* m_model;
    std::function<void()> m_onEscape;
    bool m_keysAllowed = false;
};

} // namespace contacts
