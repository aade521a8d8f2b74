/*
 * Computes list prices from a cost and a markup, converts between Lire and Euro, and formats the
 * results as text. The price functions share one formula and differ only in how they cut the
 * result to whole Lire or cents. An unusable rate or a text that is not a number comes back as an
 * empty optional, so callers must test the result before using it.
 */
#include "products/PriceRule.h"

#include "platform/db/Database.h"
#include "platform/money/Money.h"

#include <cmath>

namespace products {

namespace {

// The formula's terms in their order: the cost divided by 100, times the markup, plus the cost.
double marked(double cost, double markup) {
    return cost / 100 * markup + cost;
}

} // namespace

double listPrice(double cost, double markup, Currency currency) {
    return money::roundHalfAway(marked(cost, markup), currency == Currency::Lire ? 0 : 2);
}

// Dropping the fraction can give one Lira less than listPrice: cost 1999 with markup 15 makes
// 2298.85, which is 2298 here and 2299 there.
double truncatedLirePrice(double cost, double markup) {
    return double(qint64(money::truncated(marked(cost, markup))));
}

std::optional<double> lireFromEuro(double euro, double rate) {
    const auto lire = money::euroToLire(euro, rate);
    if (!lire) return std::nullopt;
    return money::roundHalfAway(*lire, 0);
}

std::optional<double> euroFromLire(double lire, double rate) {
    const auto euro = money::lireToEuro(lire, rate);
    if (!euro) return std::nullopt;
    return money::roundHalfAway(*euro, 2);
}

QString lireText(double lire) {
    return money::formatPattern(lire, QStringLiteral("########0"));
}

QString euroCostText(double euro) {
    return money::formatPattern(euro, QStringLiteral("#########.00"));
}

// Each currency is priced from its own cost, with no conversion between them. A Euro cost of 5
// with markup 30 gives 6.5, shown with two decimals for lists 1 to 4 and as "6,5" for list 5.
std::optional<ListPriceTexts> listPriceTexts(const QString& costLire, const QString& costEuro, double markup,
                                             int list) {
    const auto cost = [](const QString& text) {
        return text.trimmed().isEmpty() ? std::optional<double>(0) : money::parseNumber(text);
    };
    const auto lire = cost(costLire);
    const auto euro = cost(costEuro);
    if (!lire || !euro) return std::nullopt;
    const double euroPrice = listPrice(*euro, markup, Currency::Euro);
    return ListPriceTexts{
        .lire = money::formatPattern(listPrice(*lire, markup, Currency::Lire), QStringLiteral("#########0")),
        .euro = list == 5 ? money::numberText(euroPrice)
                          : money::formatPattern(euroPrice, QStringLiteral("#########0.00")),
    };
}

std::optional<double> storedEuroRate(db::Database& database) {
    const QVariant stored = database.scalar(QStringLiteral("Select [euro] from [configura]"));
    const auto rate = money::parseNumber(stored.toString());
    // A zero or non-finite rate is refused here, so a caller that gets a value can divide by it.
    if (!rate || *rate == 0 || !std::isfinite(*rate)) return std::nullopt;
    return rate;
}

} // namespace products
