#pragma once

#include <QString>

namespace db {
class Database;
}

namespace docframe {

struct DocumentKind;

// The numbers of a kind of document: the counter of `Numerazioni` holds the last number issued,
// and two documents of one kind never share a number in a year.
class Numbering {
public:
    Numbering(db::Database& db, const DocumentKind& kind) : m_db(db), m_kind(kind) {}

    // The counter plus one.
    qint64 next() const;
    // Another document of the kind (not excludeId) already has the number in the year.
    bool taken(qint64 number, int year, qint64 excludeId = -1) const;
    // The counter takes the number (the first save of a new document).
    void store(qint64 number) const;

private:
    db::Database& m_db;
    const DocumentKind& m_kind;
};

} // namespace docframe
