#pragma once

#include "platform/ui/LinesGrid.h"

#include <QString>

namespace docframe {

// How a kind's lines work out their amount.
struct LineRulesConfig {
    bool exemptForcesZeroRate = true; // on an exempt document a typed rate goes back to 0
    bool minusInPrice = true;         // the price cell accepts a minus sign
    // Decimals the price takes part with, and shows with after an edit in Euro (five, or two for
    // kinds that round the price to cents first).
    int priceDecimals = 5;
    bool lireTruncates = false; // Lire amounts are the whole part of price × quantity (no discount)
    // The price is typed with VAT (`prezzoconiva`); the amount with VAT, the net price and the net
    // amount are worked back from it by dividing by (1 + rate / 100).
    bool vatInclusive = false;
};

// What the line rules need of the document.
struct LineContext {
    bool inLire = false;
    bool exempt = false;
};

// The rules a lines grid applies after a cell edit: defaults for empty cells, the number check and
// the line amount (Lire: whole, halves up; Euro: two decimals, the price shown with five).
class LineRules {
public:
    explicit LineRules(LineRulesConfig config = {}) : m_config(config) {}

    // Runs after `field` was edited. False, with the message shown, when the edited cell is not a
    // number: the grid puts the cell back, so such a text is never stored.
    bool afterEdit(ui::LineRow& row, const QString& field, const LineContext& context) const;
    // Before a row is stored: every numeric cell must read as a number.
    bool checkNumbers(const ui::LineRow& row) const;
    // Before a row typed in the grid is stored: the numbers are checked, and on an exempt document
    // of a kind whose rate goes back to 0 a rate typed into the row is stored as 0 (the line worked
    // out again), also when an empty cell stopped the edit's own rule.
    bool beforeStore(ui::LineRow& row, const LineContext& context) const;
    // The kind's columns as a document in that currency shows them: the price takes the comma in
    // Euro only, and in Euro stored prices and amounts show the decimals a typed line shows.
    QList<ui::LineColumn> columns(QList<ui::LineColumn> kindColumns, bool inLire) const;
    // The line amount, or nothing when a cell is not a number.
    static std::optional<double> amount(const QString& quantity, const QString& price,
                                        const QString& discount, bool inLire, int priceDecimals = 5);
    // The characters each column of the standard grid accepts, and its length limit.
    static QList<ui::LineColumn> standardColumns(bool inLire, bool minusInPrice);
    // The columns of a grid typed with prices with VAT: the net values are kept but not shown.
    static QList<ui::LineColumn> vatInclusiveColumns();

    static QString improperNumber(); // "Numero improponibile !"

private:
    bool afterEditWithVat(ui::LineRow& row, const QString& field, const LineContext& context) const;
    LineRulesConfig m_config;
};

} // namespace docframe
