#include "products/ManualPrices.h"

#include "platform/db/Recordset.h"
#include "platform/money/Money.h"
#include "products/PriceRule.h"

#include <optional>

namespace products {

Conversion euroTextOfLire(const QString& lire, double rate) {
    const auto value = money::parseNumber(lire);
    if (!value) return Refusal{InvalidValueMessage};
    const auto euro = euroFromLire(money::truncated(*value), rate);
    if (!euro) return Refusal{BadRateMessage};
    return money::formatPattern(*euro, QStringLiteral("#########0.00"));
}

Conversion lireTextOfEuro(const QString& euro, double rate) {
    const auto value = money::parseNumber(euro);
    if (!value) return Refusal{InvalidValueMessage};
    const auto lire = lireFromEuro(*value, rate);
    if (!lire) return Refusal{BadRateMessage};
    return lireText(*lire);
}

bool storeManualPrices(db::Recordset& articles, const std::array<QString, 5>& shownLire,
                       const std::array<ManualPrice, 5>& typed) {
    struct Change {
        int list;
        double lire;
        double euro;
    };
    std::vector<Change> changes;
    for (int k = 0; k < 5; ++k) {
        if (typed[size_t(k)].lire == shownLire[size_t(k)]) continue;
        const auto lire = money::parseNumber(typed[size_t(k)].lire);
        const auto euro = money::parseNumber(typed[size_t(k)].euro);
        if (!lire || !euro) return false;
        changes.push_back(
            {.list = k + 1, .lire = money::truncated(*lire), .euro = money::roundHalfAway(*euro, 2)});
    }
    articles.edit();
    for (const Change& c : changes) {
        const QString n = QString::number(c.list);
        articles.setField(QStringLiteral("ric") + n, 0);
        articles.setField(QStringLiteral("pre") + n, c.lire);
        articles.setField(QStringLiteral("euro") + n, c.euro);
        articles.setField(QStringLiteral("man") + n, true);
    }
    articles.update();
    return true;
}

} // namespace products
