#pragma once

#include <QElapsedTimer>
#include <QString>

class QAbstractItemView;

namespace db {
class Recordset;
}

namespace ui {

// The text typed into a list so far: keys that follow one another within the application's keyboard
// input interval make one text, a pause starts a new one. The interval is measured between the keys'
// own times where the system stamps them, so a key that waited in the queue behind a slow answer
// still joins the text typed before it.
class TypedText {
public:
    // The text with `key` added. `stamp` is the key's time in milliseconds as its event carries it;
    // 0 (a key made by the program) measures the interval when the key is handled.
    QString add(const QString& key, quint64 stamp = 0);

private:
    QString m_text;
    quint64 m_lastStamp = 0;
    QElapsedTimer m_lastKey;
};

// Makes current the first row of the set, in its order, whose `field` starts with `typed`, letter
// case and accents compared as the field's collation compares them; no character of `typed` is a
// wildcard. A text field is sought on its index where it has one, a whole number by the digits it
// is written with (on its index likewise). Without a match the current row stays; so it does in a
// field whose shown text is not what it stores (an amount or a number shown by a pattern, `format`;
// a date; a yes/no) or that the set computes: those find nothing. True when a row was found.
bool findStartingWith(db::Recordset& rs, const QString& field, const QString& typed,
                      const QString& format = {});

// Letters typed into a list over a record set (its model a RecordsetModel) find its row through
// the data layer: each key adds to the text typed (see TypedText) and the row made current is the
// first, in the list's order, whose column (the one the current cell is in) starts with that text,
// as findStartingWith finds it. A key that writes the current cell (an editable cell, Space on a
// check box) is left to the list; a list with a search of its own (TypeToFindView::find) is handed
// the text instead. Letters typed into a list read aside (ListReadAside) before its first rows come
// are not lost: the latest text typed is sought once they come. bindGrid gives it to every grid it
// binds; calling it again does nothing more.
void findTypedInColumn(QAbstractItemView* view);

} // namespace ui
