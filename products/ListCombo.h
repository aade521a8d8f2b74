#pragma once

#include <QComboBox>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace db {
class Database;
using DatabasePtr = std::shared_ptr<Database>;
} // namespace db

namespace products {

// A drop-down list filled from a query, its columns in the query's order under their headings: the
// column `valueColumn` is the value taken, the others show beside it in the open list, each text on
// one line. It tells when its list opens and closes, so a window can re-read the rows or act on the
// choice; letters typed into the closed box find a row as the open list does, and Tab or Enter there
// takes the box's text as the list closing does (the same two signals). A box of entries only (a
// filter by one of its rows) takes no typed text that names no row: it shows again what it showed
// and tells notAnEntry instead.
//
// Its rows are read off the program's thread (ui::ValuesReadAside), so the window is drawn and
// answers its keys while the disk is read; the box shows the rows at hand until the fresh ones come.
// Letters typed meanwhile are found in the rows once read, and Tab or Enter takes what they find
// there; a list asked to open before its first rows come opens once they are there.
class ListCombo : public QComboBox {
    Q_OBJECT
public:
    enum class Typed { FreeText, EntriesOnly };
    explicit ListCombo(const QStringList& headings, QWidget* parent = nullptr, int valueColumn = 0,
                       Typed typed = Typed::FreeText);

    // Re-reads the rows of `sql` (dialect) aside; once they come, the text shown stays as it was, and
    // the row it names (none when it names none) becomes the current one. An open list keeps its
    // place and the row reached in it.
    void fill(const db::DatabasePtr& database, const QString& sql);
    // The rows asked for by fill() are being read.
    bool reading() const;
    // Runs `step` once the rows being read are there (or their reading failed); at once when none are.
    void whenRead(std::function<void()> step);
    void showPopup() override;
    void hidePopup() override;

signals:
    void listOpening();
    void listClosed();
    void notAnEntry();

private:
    void setRows(const QVariantList& rows);
    void rowsRead();
    void sizeColumns();

    QStringList m_headings;
    bool m_open = false;
    QList<std::function<void()>> m_whenRead;
};

} // namespace products
