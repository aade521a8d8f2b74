#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTableView>

#include <functional>

namespace ui {

// A list that finds its rows by what is typed into it: the keys typed in quick succession (within the
// application's keyboard input interval) make one text, and each key hands the whole text so far to
// `find`, which makes current the first row, in the list's order, that starts with it. A pause starts
// a new text. Without `find` the keys find nothing.
class TypeToFindView : public QTableView {
public:
    using QTableView::QTableView;

    std::function<void(const QString& typed)> find;

    void keyboardSearch(const QString& search) override;

private:
    QString m_typed;
    QElapsedTimer m_lastKey;
};

// The first row of the model whose text in `column` starts with `typed` (any case); invalid when none.
QModelIndex firstStartingWith(const QAbstractItemModel* model, int column, const QString& typed);

} // namespace ui
