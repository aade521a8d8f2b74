/*
 * Turns a picker's request into document lines and hands them to the open document. addPicked()
 * calls pickedLines(), which asks lineOptions() how that kind of document builds its lines and
 * then has them built from the article. A refusal travels back as a text.
 */
#include "documents/pickers/PickerLines.h"

#include <QStringList>

namespace pickers {

std::optional<docframe::ArticleLineOptions> lineOptions(const PickRequest& r) {
    using docframe::LinesTable;
    static const QStringList standard{QStringLiteral("DPreventivo"), QStringLiteral("DOrdiCli"),
                                      QStringLiteral("DDdT"), QStringLiteral("DFattura")};
    // These options suit the four standard kinds as they are; the branches below adjust them. The
    // currency test is exact, so "lire" counts as Euro.
    docframe::ArticleLineOptions o{.priceList = r.priceList,
                                   .inLire = r.currency == QLatin1String("Lire"),
                                   .exempt = r.exempt,
                                   .quantity = double(r.quantity),
                                   .componentRate = true,
                                   .amountToCents = r.composite};
    if (standard.contains(r.kind)) return o;
    if (r.kind == QLatin1String("DRicevuta")) {
        o.table = LinesTable::Receipt;
        return o;
    }
    if (r.kind == QLatin1String("DOrdiFor")) {
        // A supplier order's lines carry no price, reference or discount, and take the article's rate.
        o.table = LinesTable::SupplierOrder;
        o.unpriced = true;
        o.exempt = false;
        return o;
    }
    return std::nullopt;
}

PickedLines pickedLines(db::Database& db, qint64 articleId, const PickRequest& request) {
    PickedLines picked;
    const auto options = lineOptions(request);
    if (!options) return picked;
    picked.lines = docframe::ArticleLines::linesFor(db, articleId, *options, &picked.refused);
    return picked;
}

QString addPicked(db::Database& db, docframe::LineTarget& target, qint64 articleId,
                  const PickRequest& request) {
    const PickedLines picked = pickedLines(db, articleId, request);
    // The refusal is tested first, so nothing is appended even if some lines were built.
    if (!picked.refused.isEmpty()) return picked.refused;
    if (picked.lines.isEmpty()) return {};
    return target.appendLines(picked.lines);
}

int quantityOf(const QString& text) {
    bool ok = false;
    const int quantity = text.trimmed().toInt(&ok);
    // "" and "abc" give 1, " 3 " gives 3; "0" and negative numbers pass through unchanged.
    return ok ? quantity : 1;
}

} // namespace pickers
