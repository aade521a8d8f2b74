/*
 * Hands out document numbers from a counter column for each kind: next only reads, so a number is
 * used up once store writes it, and taken looks for duplicates among the headers.
 */
#include "documents/frame/Numbering.h"

#include "documents/frame/DocumentKind.h"
#include "platform/db/Database.h"

namespace docframe {

// A counter at 41 gives 42; an empty one counts as zero and gives 1.
qint64 Numbering::next() const {
    return m_db.scalar(QStringLiteral("Select [%1] from [Numerazioni]").arg(m_kind.counter)).toLongLong() + 1;
}

bool Numbering::taken(qint64 number, int year, qint64 excludeId) const {
    return m_db.scalar(QStringLiteral("Select count(*) from [%1] where [%2]=? and [%3]=? and [%4]<>?")
                           .arg(m_kind.headerTable, m_kind.numberField, m_kind.yearField, m_kind.idField),
                       {number, year, excludeId})
               .toLongLong() > 0;
}

void Numbering::store(qint64 number) const {
    m_db.execute(QStringLiteral("Update [Numerazioni] set [%1]=?").arg(m_kind.counter), {number});
}

} // namespace docframe
