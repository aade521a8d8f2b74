#include "CountWarmUp.h"

#include "Caps.h"
#include "DbError.h"
#include "RowKeys.h"
#include "SourcePlan.h"
#include "Statement.h"

namespace db {

CountWarmUp::CountWarmUp(DatabasePtr db, QString source, QVariantList params)
    : m_db(std::move(db)), m_source(std::move(source)), m_params(std::move(params)) {}

CountWarmUp CountWarmUp::rows(DatabasePtr db, QString select, QVariantList params) {
    CountWarmUp warm(std::move(db), {}, std::move(params));
    warm.m_slice = select + QStringLiteral(" LIMIT ? OFFSET ?");
    return warm;
}

bool CountWarmUp::step() {
    if (m_done || !m_db) return false;
    try {
        if (m_slice.isEmpty()) {
            // The count's own condition, its rows counted a slice at a time: SQLite reads them
            // through the index it would count them with.
            const std::shared_ptr<const SourcePlan> plan = keptPlan(*m_db, m_source);
            static const QString counted = QStringLiteral("SELECT count(*)");
            if (!plan || !plan->count.startsWith(counted)) {
                m_done = true;
                return false;
            }
            m_slice = QStringLiteral("SELECT count(*) FROM (SELECT 1") + plan->count.mid(counted.size()) +
                      QStringLiteral(" LIMIT ? OFFSET ?)");
            m_count = plan->count;
            m_seen = m_db->fileState();
            // The first step reads the values of the first block of rows too, as the list shows
            // them when it opens.
            Statement first =
                preparedOver(*m_db, plan->rowsPage[0], m_params + QVariantList{caps::kRowBlock, 0});
            while (first.next()) {
            }
        }
        Statement st = preparedOver(*m_db, m_slice, m_params + QVariantList{kSliceRows, m_offset});
        qint64 read = 0;
        if (m_source.isEmpty())
            while (st.next())
                ++read;
        else
            read = st.next() ? st.int64(0) : 0;
        m_offset += kSliceRows;
        m_counted += read;
        m_done = read < kSliceRows;
        if (m_done && !m_count.isEmpty() && m_db->fileState() == m_seen)
            m_db->keepCount(m_count, m_params, m_counted, m_seen);
    } catch (const DbError&) {
        m_done = true;
    }
    return !m_done;
}

} // namespace db
