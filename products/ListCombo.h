#pragma once

#include <QComboBox>
#include <QStringList>

namespace db {
class Database;
}

namespace products {

// A drop-down list filled from a query, its columns in the query's order under their headings: the
// column `valueColumn` is the value taken, the others show beside it in the open list, each text on
// one line. It tells when its list opens and closes, so a window can re-read the rows or act on the
// choice; letters typed into the closed box find a row as the open list does, and Tab or Enter there
// takes the box's text as the list closing does (the same two signals). A box of entries only (a
// filter by one of its rows) takes no typed text that names no row: it shows again what it showed
// and tells notAnEntry instead.
class ListCombo : public QComboBox {
    Q_OBJECT
public:
    enum class Typed { FreeText, EntriesOnly };
    explicit ListCombo(const QStringList& headings, QWidget* parent = nullptr, int valueColumn = 0,
                       Typed typed = Typed::FreeText);

    // Re-reads the rows of `sql` (dialect); the text shown stays as it was, and the row it names (none
    // when it names none) becomes the current one.
    void fill(db::Database& database, const QString& sql);
    void showPopup() override;
    void hidePopup() override;

signals:
    void listOpening();
    void listClosed();
    void notAnEntry();

private:
    QStringList m_headings;
    bool m_open = false;
};

} // namespace products
