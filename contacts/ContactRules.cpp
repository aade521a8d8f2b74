/*
 * Turns typed names, numbers and birth dates into a search pattern, an id or a refusal message,
 * and looks for rows that would duplicate the one being saved. The two duplicate searches refresh
 * the recordset and then search it with findFirst(), so a caller must expect its current row to
 * have moved.
 */
#include "contacts/ContactRules.h"

#include "platform/db/Recordset.h"
#include "platform/db/TextRules.h"
#include "platform/system/Modulo1.h"

#include <QDate>
#include <QRegularExpression>

namespace contacts {

QString namePattern(const QString& typed, bool prefix) {
    // Literal escaping comes first and the star is added last, so the wildcards put in here are
    // not escaped themselves.
    QString pattern = Modulo1::SostituisciApici(db::likeLiteral(typed));
    if (prefix) pattern += QLatin1Char('*');
    return pattern;
}

qint64 leadingNumber(const QString& text) {
    qint64 value = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > 0x7f) break;
        // Tested before the multiplication, so the value ends with at most 13 digits and cannot
        // overflow qint64.
        if (value > 999999999999LL) break; // far beyond any id: stays a number that matches nothing
        value = value * 10 + c.digitValue();
    }
    return value;
}

QString birthDateRefusal(const QString& text) {
    if (text.isEmpty()) return {};
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch() ||
        !QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid())
        return QStringLiteral("Inserire la data in formato valido !");
    // "1/2/1990" is a real date but has 8 characters, so it is refused here; "31/02/1990" already
    // failed above.
    if (text.size() < 10) return QStringLiteral("Inserire la data nel formato 'gg/mm/aaaa'");
    return {};
}

std::optional<QString> vatOwner(db::Recordset& rs, const QString& keyField, const QString& vat,
                                qint64 ownId) {
    rs.refresh();
    if (!rs.findFirst(QStringLiteral("[piva] = ? and [%1] <> ?").arg(keyField), {vat, ownId}))
        return std::nullopt;
    return rs.text(QStringLiteral("nominativo"));
}

bool similarNameExists(db::Recordset& rs, const QString& keyField, const QString& name, qint64 ownId) {
    rs.refresh();
    return rs.findFirst(QStringLiteral("[nominativo] like ? and [%1] <> ?").arg(keyField),
                        {namePattern(name, false), ownId});
}

} // namespace contacts
