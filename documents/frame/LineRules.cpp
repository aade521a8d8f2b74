/*
 * Works out the cells of a document line after each edit, checks them before storing, and
 * describes the grid columns they live in. An edit enters through afterEdit, which refuses a
 * non-number, then fills empty cells and computes the amount, or hands the row to afterEditWithVat
 * when prices are typed with VAT. beforeStore is the last step before a row is written and repeats
 * the rules that an early return may have skipped. Only the configuration is held here; the row
 * and the document's currency and exemption are passed in on each call.
 */
#include "documents/frame/LineRules.h"

#include "platform/money/Money.h"
#include "platform/ui/Messages.h"

namespace docframe {

namespace {
// These names must stay in lower case: edited field names are lowered before being compared with
// them, so a capital here would never match.
const QString Qty = QStringLiteral("qtà");
const QString Rate = QStringLiteral("iva");
const QString Price = QStringLiteral("prezzo");
const QString Discount = QStringLiteral("sconto");
const QString Amount = QStringLiteral("importo");
const QString PriceWithVat = QStringLiteral("prezzoconiva");
const QString AmountWithVat = QStringLiteral("importoconiva");
const QString Zero = QStringLiteral("0");

// A number typed with a comma and no decimals ("12,") is the number before the comma: the cell takes
// that number, as it is then shown and stored.
void dropBareComma(ui::LineRow& row, const QString& field) {
    // "12," becomes "12", while "12,5" is left alone because it does not end in a comma. Text such
    // as "ab," also stays, to be refused by the caller's number check.
    const QString text = row.text(field);
    if (text.endsWith(u',') && money::isNumber(text.chopped(1))) row.set(field, text.chopped(1));
}
} // namespace

QString LineRules::improperNumber() {
    return QStringLiteral("Numero improponibile !");
}

// With quantity 3, price 10 and discount 10, the gross is 30 and the net 27. The price is rounded
// before multiplying: 1000 pieces at 1,234567 make 1234,57 with five decimals but 1230,00 with
// two.
std::optional<double> LineRules::amount(const QString& quantity, const QString& price,
                                        const QString& discount, bool inLire, int priceDecimals) {
    const auto q = money::parseNumber(quantity);
    const auto p = money::parseNumber(price);
    const auto s = money::parseNumber(discount);
    // One unreadable operand gives no result at all, rather than an amount computed as if it were
    // 0.
    if (!q || !p || !s) return std::nullopt;
    // The price takes part with the decimals the cell shows.
    const double shown = money::roundHalfAway(*p, priceDecimals);
    const double gross = shown * *q;
    const double net = gross - *s * (gross / 100);
    return inLire ? money::discountedLire(net) : money::roundHalfAway(net, 2);
}

bool LineRules::afterEdit(ui::LineRow& row, const QString& field, const LineContext& context) const {
    const QString f = field.toLower();
    // A number cell is refused as soon as it is left with a text that is not a number, before any
    // default is filled: such a text never reaches the row's other cells or the database.
    for (const QString& c : {Qty, Rate, Price, Discount, Amount, PriceWithVat}) {
        // An empty cell is not an error here; it goes on to the defaults below.
        if (f != c || row.text(f).isEmpty()) continue;
        dropBareComma(row, f);
        if (!money::isNumber(row.text(f))) {
            ui::Messages::refuse(improperNumber());
            return false;
        }
    }
    if (m_config.vatInclusive) return afterEditWithVat(row, field, context);
    // Each of the three defaults ends the edit, so a row with several empty cells is completed
    // over several edits. Filling the quantity or the price also sets the amount to 0, which is
    // what the product would give.
    if (row.text(Qty).isEmpty()) {
        row.set(Qty, Zero);
        row.set(Amount, Zero);
        return true;
    }
    // Returning here, or above, leaves the exempt rule further down unapplied. A rate of 22 typed
    // while the quantity is empty stays 22 until beforeStore resets it.
    if (row.text(Rate).isEmpty()) {
        row.set(Rate, Zero);
        return true;
    }
    if (row.text(Price).isEmpty()) {
        row.set(Price, Zero);
        row.set(Amount, Zero);
        return true;
    }
    const bool discounted = row.cells.contains(Discount); // kinds without a discount column
    // Unlike the defaults above, this one does not end the edit, since a discount of 0 leaves the
    // amount equal to the gross.
    if (discounted && row.text(Discount).isEmpty()) row.set(Discount, Zero);
    if (f == Rate && context.exempt && m_config.exemptForcesZeroRate) row.set(Rate, Zero);
    // The price is net here, so the rate has no part in the amount and editing it ends at this
    // point.
    if (f != Qty && f != Price && f != Discount) return true;
    if (!money::isNumber(row.text(f))) {
        ui::Messages::refuse(improperNumber());
        return false;
    }
    auto value = amount(row.text(Qty), row.text(Price), discounted ? row.text(Discount) : Zero,
                        context.inLire, m_config.priceDecimals);
    if (!value) return true; // another cell holds no number: the amount stays as it was
    // The discount is left out on this path: 2,333 pieces at 1500 make 3499,5, stored as 3499.
    // Reading the parsed values directly relies on amount having succeeded just above, which
    // proves that both cells hold numbers.
    if (context.inLire && m_config.lireTruncates)
        value = money::truncated(
            money::roundHalfAway(*money::parseNumber(row.text(Price)), m_config.priceDecimals) *
            *money::parseNumber(row.text(Qty)));
    // The price is rewritten only after the amount has been computed, and with the same number of
    // decimals, so the cell shows the price that was multiplied. In Lire the typed text is kept.
    if (!context.inLire)
        row.set(Price, money::formatPattern(*money::parseNumber(row.text(Price)),
                                            QStringLiteral("#########0.") +
                                                QString(m_config.priceDecimals, QLatin1Char('0'))));
    row.set(Amount, money::formatPattern(*value, context.inLire ? QStringLiteral("##########0")
                                                                : QStringLiteral("#########0.00")));
    return true;
}

// One empty cell of quantity, rate and price with VAT is filled per edit; once the three hold
// something, an edit of one of them or of the discount works the line out. Lire are cut down to the
// whole Lira and the typed price keeps its text; Euro values go to the cent, the net amount taken
// from the amount with VAT before it is rounded.
bool LineRules::afterEditWithVat(ui::LineRow& row, const QString& field, const LineContext& context) const {
    const QString f = field.toLower();
    if (row.text(Qty).isEmpty()) {
        for (const QString& c : {Qty, AmountWithVat, Amount})
            row.set(c, Zero);
        return true;
    }
    if (row.text(Rate).isEmpty()) {
        row.set(Rate, Zero);
        return true;
    }
    if (row.text(PriceWithVat).isEmpty()) {
        for (const QString& c : {PriceWithVat, Price, AmountWithVat, Amount})
            row.set(c, Zero);
        return true;
    }
    if (row.text(Discount).isEmpty()) row.set(Discount, Zero);
    if (f == Rate && context.exempt && m_config.exemptForcesZeroRate) row.set(Rate, Zero);
    // The rate counts here, unlike in afterEdit, because both net values are derived from it. A
    // rate just forced to 0 therefore goes on to the calculation.
    if (f != Qty && f != Rate && f != PriceWithVat && f != Discount) return true;
    // The edited cell first, then the other operands: a line is never worked out of a non-number.
    for (const QString& c : {f, Qty, Rate, PriceWithVat, Discount})
        if (!money::isNumber(row.text(c))) {
            ui::Messages::refuse(improperNumber());
            return false;
        }
    const double q = *money::parseNumber(row.text(Qty));
    const double r = *money::parseNumber(row.text(Rate));
    const double s = *money::parseNumber(row.text(Discount));
    // The price is brought to the cent before multiplying, in both currencies.
    const double g = money::roundHalfAway(*money::parseNumber(row.text(PriceWithVat)), 2);
    const double gross = (q * g) * (1 - s / 100);
    if (context.inLire) {
        const QString whole = QStringLiteral("##########0");
        const double a = money::truncated(gross);
        row.set(AmountWithVat, money::formatPattern(a, whole));
        row.set(Price, money::formatPattern(money::truncated(g / (1 + r / 100)), whole));
        // The net amount comes from the line total, not from the net price. Three pieces at 1000
        // with rate 20 give 2500, whereas three times the truncated net price of 833 would give
        // 2499.
        row.set(Amount, money::formatPattern(money::truncated(a / (1 + r / 100)), whole));
        return true;
    }
    const QString cents = QStringLiteral("#########0.00");
    row.set(AmountWithVat, money::formatPattern(gross, cents));
    row.set(PriceWithVat, money::formatPattern(g, cents));
    row.set(Price, money::formatPattern(g / (1 + r / 100), cents));
    // Three pieces at 10,00 with rate 22 give 24,59, although the net price shows as 8,20 and
    // three times that is 24,60. Net price times quantity need not equal the amount.
    row.set(Amount, money::formatPattern(gross / (1 + r / 100), cents));
    return true;
}

// Stops at the first bad cell, so the user sees one message. Empty cells pass, and the amount with
// VAT is included although afterEdit's own check leaves it out.
bool LineRules::checkNumbers(const ui::LineRow& row) const {
    for (const QString& f : {Qty, Rate, Price, Discount, Amount, PriceWithVat, AmountWithVat}) {
        const QString text = row.text(f);
        if (!text.isEmpty() && !money::isNumber(text)) {
            ui::Messages::refuse(improperNumber());
            return false;
        }
    }
    return true;
}

bool LineRules::beforeStore(ui::LineRow& row, const LineContext& context) const {
    if (!checkNumbers(row)) return false;
    const QString rate = row.text(Rate);
    // Only a rate that differs from the row's earlier value is reset, so a rate already stored in
    // an old line survives an edit of another cell. An empty rate counts as 0 and needs no change.
    if (context.exempt && m_config.exemptForcesZeroRate && rate != row.before.value(Rate) &&
        money::parseNumber(rate).value_or(0) != 0) {
        row.set(Rate, Zero);
        // Reworks the net values for kinds typed with VAT: one piece at 12,20 goes from a net
        // 10,00 at rate 22 to 12,20 at rate 0. The result can be ignored because the numbers were
        // checked above.
        afterEdit(row, Rate, context);
    }
    return true;
}

// The list is taken by value, so the caller's columns stay as they were.
QList<ui::LineColumn> LineRules::columns(QList<ui::LineColumn> kindColumns, bool inLire) const {
    const QString digits = QStringLiteral("0123456789");
    const QString cents = QStringLiteral("#########0.00");
    for (ui::LineColumn& c : kindColumns) {
        const QString field = c.field.toLower();
        if (field == Price && !m_config.vatInclusive) {
            // Replaces whatever characters the kind had set for the price, so the minus sign
            // depends on the configuration alone.
            c.accepted = digits;
            if (m_config.minusInPrice) c.accepted += QLatin1Char('-');
            if (!inLire) c.accepted += QLatin1Char(',');
        }
        if (inLire) continue;
        // Must match the pattern afterEdit writes, or a stored price and a freshly edited one
        // would look different. With VAT-inclusive prices the net price falls to the next branch
        // and shows cents.
        if (field == Price && !m_config.vatInclusive)
            c.format = QStringLiteral("#########0.") + QString(m_config.priceDecimals, QLatin1Char('0'));
        else if (field == Amount || field == Price || field == PriceWithVat || field == AmountWithVat)
            c.format = cents;
    }
    return kindColumns;
}

// The amount is read-only because afterEdit computes it. The discount takes two digits and no
// comma, so only whole percentages up to 99 can be typed.
QList<ui::LineColumn> LineRules::standardColumns(bool inLire, bool minusInPrice) {
    const QString digits = QStringLiteral("0123456789");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    QString priceKeys = digits;
    if (minusInPrice) priceKeys += QLatin1Char('-');
    if (!inLire) priceKeys += QLatin1Char(',');
    return {
        {.field = QStringLiteral("id fattura"),
         .title = QStringLiteral("Id fattura"),
         .hidden = true,
         .readOnly = true},
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 100, .maxLength = 18},
        {.field = QStringLiteral("articolo"),
         .title = QStringLiteral("Articolo"),
         .width = 250,
         .maxLength = 250,
         .fills = true},
        {.field = QStringLiteral("unità"), .title = QStringLiteral("Unità"), .width = 50, .maxLength = 3},
        {.field = Qty,
         .title = QStringLiteral("Qtà"),
         .width = 70,
         .accepted = digits + QLatin1Char(','),
         .digitLimit = 6,
         .alignment = right},
        {.field = Rate,
         .title = QStringLiteral("Aliq. IVA"),
         .width = 70,
         .accepted = digits + QLatin1Char(','),
         .digitLimit = 4,
         .alignment = right},
        {.field = Price,
         .title = QStringLiteral("Prezzo"),
         .width = 110,
         .accepted = priceKeys,
         .digitLimit = 9,
         .alignment = right},
        {.field = Discount,
         .title = QStringLiteral("Sconto%"),
         .width = 60,
         .accepted = digits,
         .maxLength = 2,
         .alignment = right},
        {.field = Amount,
         .title = QStringLiteral("Importo"),
         .width = 110,
         .readOnly = true,
         .alignment = right},
        {.field = QStringLiteral("rifarticolo"),
         .title = QStringLiteral("Rifarticolo"),
         .hidden = true,
         .readOnly = true},
    };
}

// There is no currency argument, so the price with VAT accepts a comma in Lire too, and columns
// leaves its accepted characters unchanged. No minus sign is accepted in any cell given a
// character set here. The hidden net price and net amount are the cells afterEditWithVat fills.
QList<ui::LineColumn> LineRules::vatInclusiveColumns() {
    const QString digits = QStringLiteral("0123456789");
    const QString decimal = digits + QLatin1Char(',');
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {.field = QStringLiteral("id fattura"),
         .title = QStringLiteral("Id fattura"),
         .hidden = true,
         .readOnly = true},
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 100, .maxLength = 18},
        {.field = QStringLiteral("articolo"),
         .title = QStringLiteral("Articolo"),
         .width = 230,
         .maxLength = 250,
         .fills = true},
        {.field = QStringLiteral("unità"), .title = QStringLiteral("Unità"), .width = 45, .maxLength = 3},
        {.field = Qty,
         .title = QStringLiteral("Qtà"),
         .width = 60,
         .accepted = decimal,
         .digitLimit = 6,
         .alignment = right},
        {.field = Rate,
         .title = QStringLiteral("Aliq. IVA"),
         .width = 60,
         .accepted = decimal,
         .digitLimit = 4,
         .alignment = right},
        {.field = PriceWithVat,
         .title = QStringLiteral("Prezzo con IVA"),
         .width = 100,
         .accepted = decimal,
         .digitLimit = 9,
         .alignment = right},
        {.field = Discount,
         .title = QStringLiteral("Sconto%"),
         .width = 55,
         .accepted = digits,
         .maxLength = 2,
         .alignment = right},
        {.field = Price, .title = QStringLiteral("Prezzo"), .hidden = true, .readOnly = true},
        {.field = AmountWithVat,
         .title = QStringLiteral("Importo con IVA"),
         .width = 110,
         .readOnly = true,
         .alignment = right},
        {.field = Amount, .title = QStringLiteral("Importo"), .hidden = true, .readOnly = true},
        {.field = QStringLiteral("rifarticolo"),
         .title = QStringLiteral("rifarticolo"),
         .hidden = true,
         .readOnly = true},
    };
}

} // namespace docframe
