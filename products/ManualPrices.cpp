/*
 * Converts a typed price between Lire and Euro and stores hand-set prices in an article row. Both
 * store functions read and check all the texts they will write before they open the row, so one
 * bad text leaves the whole row as it was.
 */
#include "products/ManualPrices.h"

#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/money/Money.h"
#include "products/PriceRule.h"

#include <optional>

namespace products {

// The fraction of a Lira is dropped before converting: 1500.9 counts as 1500.
Conversion euroTextOfLire(const QString& lire, double rate) {
    const auto value = money::parseNumber(lire);
    if (!value) return Refusal{InvalidValueMessage};
    const auto euro = euroFromLire(money::truncated(*value), rate);
    if (!euro) return Refusal{BadRateMessage};
    return money::formatPattern(*euro, QStringLiteral("#########0.00"));
}

// The Euro value is converted as typed, with no rounding beforehand.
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
    // Gathered in full first, so that returning false can never follow a partial write.
    std::vector<Change> changes;
    for (int k = 0; k < 5; ++k) {
        // Compares texts, not numbers. A skipped list is not even parsed, and it keeps its markup
        // and manual flag.
        if (typed[size_t(k)].lire == shownLire[size_t(k)]) continue;
        const auto lire = money::parseNumber(typed[size_t(k)].lire);
        const auto euro = money::parseNumber(typed[size_t(k)].euro);
        if (!lire || !euro) return false;
        // Lire are cut and Euro rounded: 1500.9 becomes 1500, and 0.125 becomes 0.13. Index 0 is
        // list 1.
        changes.push_back(
            {.list = k + 1, .lire = money::truncated(*lire), .euro = money::roundHalfAway(*euro, 2)});
    }
    db::RowEdit row(articles);
    // List 3, for example, sets ric3, pre3, euro3 and man3.
    for (const Change& c : changes) {
        const QString n = QString::number(c.list);
        row->setField(QStringLiteral("ric") + n, 0);
        row->setField(QStringLiteral("pre") + n, c.lire);
        row->setField(QStringLiteral("euro") + n, c.euro);
        row->setField(QStringLiteral("man") + n, true);
    }
    row.commit();
    return true;
}

// Writes all five lists, changed or not, and takes the manual flags from the boxes.
bool storePriceLists(db::Recordset& articles, const PriceListBoxes& boxes) {
    // Blank text gives 0, while an empty optional means text that is not a number. Lire are
    // rounded here, so 1500.5 gives 1501.
    const auto read = [](const QString& text, int decimals) -> std::optional<double> {
        if (text.trimmed().isEmpty()) return 0.0;
        const auto value = money::parseNumber(text);
        if (!value) return std::nullopt;
        return money::roundHalfAway(*value, decimals);
    };
    std::array<double, 5> markup{}, lire{}, euro{};
    for (size_t k = 0; k < 5; ++k) {
        const auto m = read(boxes.markup[k], 0);
        const auto l = read(boxes.lire[k], 0);
        const auto e = read(boxes.euro[k], 2);
        if (!m || !l || !e) return false;
        markup[k] = *m;
        lire[k] = *l;
        euro[k] = *e;
    }
    db::RowEdit row(articles);
    for (size_t k = 0; k < 5; ++k) {
        const QString n = QString::number(k + 1);
        row->setField(QStringLiteral("ric") + n, markup[k]);
        row->setField(QStringLiteral("pre") + n, lire[k]);
        row->setField(QStringLiteral("euro") + n, euro[k]);
        row->setField(QStringLiteral("man") + n, boxes.manual[k]);
    }
    row.commit();
    return true;
}

} // namespace products
