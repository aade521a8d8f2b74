/*
 * Builds what() as "number: text" and keeps both parts for the accessors.
 */
#include "DbError.h"

namespace db {

DbError::DbError(int number, const QString& text)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(text).toStdString()), m_number(number),
      m_text(text) {}

} // namespace db
