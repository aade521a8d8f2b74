/*
 * Carries one stock movement from the register's boxes to the article record. stockBoxesOf fills
 * the boxes from the current row, readStockBoxes and readMovement turn texts into numbers,
 * applyMovement computes the new figures, and stockBoxTexts and storeMovement send them to the
 * boxes and to the row. The arithmetic touches neither the window nor the database, and the
 * figures are passed along by value. Both readers return nothing on a bad text, so their results
 * must be tested before the movement is applied.
 */
#include "products/StockMovement.h"

#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/money/Money.h"
#include "products/PriceRule.h"

namespace products {

namespace {

double round(double x, int decimals) {
    return money::roundHalfAway(x, decimals);
}

std::optional<double> boxNumber(const QString& text) {
    if (text.trimmed().isEmpty()) return 0.0;
    return money::parseNumber(text);
}

// ok is only ever cleared here, never set, so one flag can collect the outcome of a whole series
// of boxes. A negative decimals leaves the value unrounded.
double at(const StockBoxTexts& boxes, StockBox box, int decimals, bool& ok) {
    const auto value = boxNumber(boxes[size_t(box)]);
    if (!value) {
        ok = false;
        return 0;
    }
    return decimals < 0 ? *value : round(*value, decimals);
}

} // namespace

QString plainStockText(double value) {
    return money::numberText(value);
}

// Rounding comes before the test for a whole number, so 2.0004 counts as 2 and is shown without
// decimals, while 2.5 gets three.
QString quantityText(double quantity) {
    const double q = round(quantity, 3);
    return money::formatPattern(q, q == money::fix(q) ? QStringLiteral("###,##0")
                                                      : QStringLiteral("###,##0.000"));
}

// The row holds one cost per currency, so costo and costoeuro each fill two boxes: the cost that
// enters the average and the one kept when no average is made.
StockBoxTexts stockBoxesOf(const db::Recordset& articles) {
    const auto text = [&articles](const char* field) {
        return plainStockText(articles.field(QString::fromLatin1(field)).toDouble());
    };
    StockBoxTexts boxes;
    const auto set = [&boxes](StockBox box, const QString& value) { boxes[size_t(box)] = value; };
    set(StockBox::Carico, text("carico"));
    set(StockBox::Scarico, text("scarico"));
    set(StockBox::Esistenza, text("esistenza"));
    set(StockBox::Costo, text("costo"));
    set(StockBox::CostoEuro, text("costoeuro"));
    set(StockBox::Costo2, text("costo"));
    set(StockBox::CostoEuro2, text("costoeuro"));
    set(StockBox::ValoreCarico, text("valorecarico"));
    set(StockBox::ValoreCaricoEuro, text("valorecaricoeu"));
    set(StockBox::Totale, text("totale"));
    set(StockBox::TotaleEuro, text("totaleeu"));
    return boxes;
}

// Lire are rounded to whole numbers and Euro to cents as they are read, while quantities are taken
// as they stand. One unreadable box discards the whole set, so a movement never starts from
// partial figures.
std::optional<StockFigures> readStockBoxes(const StockBoxTexts& boxes) {
    bool ok = true;
    StockFigures f{
        .carico = at(boxes, StockBox::Carico, -1, ok),
        .scarico = at(boxes, StockBox::Scarico, -1, ok),
        .esistenza = at(boxes, StockBox::Esistenza, -1, ok),
        .costo = at(boxes, StockBox::Costo, 0, ok),
        .costoEuro = at(boxes, StockBox::CostoEuro, 2, ok),
        .costo2 = at(boxes, StockBox::Costo2, 0, ok),
        .costoEuro2 = at(boxes, StockBox::CostoEuro2, 2, ok),
        .valoreCarico = at(boxes, StockBox::ValoreCarico, 0, ok),
        .valoreCaricoEuro = at(boxes, StockBox::ValoreCaricoEuro, 2, ok),
        .totale = at(boxes, StockBox::Totale, 0, ok),
        .totaleEuro = at(boxes, StockBox::TotaleEuro, 2, ok),
    };
    if (!ok) return std::nullopt;
    return f;
}

// The numbers are not rounded or checked for sign here; applyMovement rounds what it computes from
// them.
std::optional<Movement> readMovement(const QString& quantity, const QString& lire, const QString& euro,
                                     const QString& unload) {
    const auto q = boxNumber(quantity);
    const auto pL = boxNumber(lire);
    const auto pE = boxNumber(euro);
    const auto u = boxNumber(unload);
    if (!q || !pL || !pE || !u) return std::nullopt;
    return Movement{.quantity = *q, .priceLire = *pL, .priceEuro = *pE, .unload = *u};
}

// Example: 10 loaded, none unloaded, 10 in stock at 1000 Lire, load value 10000. Loading 5 at 1300
// and unloading 3 gives 15 loaded, load value 16500, and an average of (10000 + 6500) / 15 = 1100.
// The stock becomes 15 - 3 = 12 and its value 13200.
StockFigures applyMovement(const StockFigures& start, const Movement& m) {
    StockFigures f = start;
    f.carico = round(start.carico + m.quantity, 3);
    f.valoreCarico = round(start.valoreCarico + m.priceLire * m.quantity, 0);
    f.valoreCaricoEuro = round(start.valoreCaricoEuro + m.priceEuro * m.quantity, 2);
    f.scarico = round(start.scarico + m.unload, 3);

    // The average weighs the stock held before the movement against the load. The unloaded
    // quantity plays no part in it, and the kept costs stand unless an average can be computed.
    double stock = start.esistenza;
    double lire = start.costo2;
    double euro = start.costoEuro2;
    // The sum is tested again after a negative stock is raised to 0, because that can make it
    // zero: with stock -5 and no load, the second test prevents a division by zero. With stock -2
    // and a load of 4 at 1200, the old stock weighs nothing and the cost becomes 1200.
    if (stock + m.quantity != 0) {
        if (stock < 0) stock = 0;
        if (stock + m.quantity != 0) {
            lire = round((start.costo * stock + m.priceLire * m.quantity) / (stock + m.quantity), 0);
            euro = round((start.costoEuro * stock + m.priceEuro * m.quantity) / (stock + m.quantity), 2);
        }
    }
    // Both copies of each cost take the new value, so the next movement starts from it whether or
    // not it computes an average.
    f.costo = f.costo2 = lire;
    f.costoEuro = f.costoEuro2 = euro;
    // The stock is derived from the loaded and unloaded totals, not from the starting stock. Its
    // value uses the cost already rounded, so it agrees with the cost shown.
    f.esistenza = round(f.carico - f.scarico, 3);
    f.totale = round(lire * f.esistenza, 0);
    f.totaleEuro = round(euro * f.esistenza, 2);
    return f;
}

StockBoxTexts stockBoxTexts(const StockFigures& f) {
    const auto lire = [](double x) { return money::formatPattern(x, QStringLiteral("###,###,###,##0")); };
    const auto euro = [](double x) { return money::formatPattern(x, QStringLiteral("###,###,###,##0.00")); };
    StockBoxTexts boxes;
    const auto set = [&boxes](StockBox box, const QString& text) { boxes[size_t(box)] = text; };
    set(StockBox::Carico, quantityText(f.carico));
    set(StockBox::Scarico, quantityText(f.scarico));
    set(StockBox::Esistenza, quantityText(f.esistenza));
    set(StockBox::Costo, lire(f.costo));
    set(StockBox::CostoEuro, euro(f.costoEuro));
    set(StockBox::ValoreCarico, lire(f.valoreCarico));
    set(StockBox::ValoreCaricoEuro, euro(f.valoreCaricoEuro));
    set(StockBox::Costo2, lire(f.costo));
    set(StockBox::CostoEuro2, euro(f.costoEuro));
    set(StockBox::Totale, lire(f.totale));
    set(StockBox::TotaleEuro, euro(f.totaleEuro));
    return boxes;
}

// The list prices are computed from the new costs in the figures, within the same row edit, so
// costs and prices are committed together.
void storeMovement(db::Recordset& articles, const StockFigures& f) {
    db::RowEdit row(articles);
    articles.setField(QStringLiteral("carico"), f.carico);
    articles.setField(QStringLiteral("costo"), f.costo);
    articles.setField(QStringLiteral("costoeuro"), f.costoEuro);
    articles.setField(QStringLiteral("scarico"), f.scarico);
    articles.setField(QStringLiteral("valorecarico"), f.valoreCarico);
    articles.setField(QStringLiteral("valorecaricoeu"), f.valoreCaricoEuro);
    articles.setField(QStringLiteral("esistenza"), f.esistenza);
    articles.setField(QStringLiteral("totale"), f.totale);
    articles.setField(QStringLiteral("totaleeu"), f.totaleEuro);
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        const QVariant manual = articles.field(QStringLiteral("man") + n);
        // A null flag counts as set by hand, so such a list is not re-priced.
        if (manual.isNull() || manual.toBool()) continue; // set by hand: keeps its prices
        // A missing markup reads as 0 and makes the price equal to the cost. With cost 1100 and
        // markup 30 the Lire price is 1430.
        const double markup = articles.field(QStringLiteral("ric") + n).toDouble();
        articles.setField(QStringLiteral("pre") + n, listPrice(f.costo, markup, Currency::Lire));
        articles.setField(QStringLiteral("euro") + n, listPrice(f.costoEuro, markup, Currency::Euro));
    }
    row.commit();
}

// With the stock at 0, the next load gets the full weight in the average, so its price becomes the
// new cost.
void resetStock(db::Recordset& articles) {
    db::RowEdit row(articles);
    for (const char* name :
         {"carico", "scarico", "valorecarico", "valorecaricoeu", "esistenza", "totale", "totaleeu"})
        row->setField(QString::fromLatin1(name), 0.0);
    row.commit();
}

} // namespace products
