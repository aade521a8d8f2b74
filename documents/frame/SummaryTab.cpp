/*
 * Shows a document's VAT summary, one row for each rate with the totals below, and writes it into
 * the document's header record. place prepares the page, and the first compute builds the boxes.
 * compute reads the rates from the database, adds the header's discounts and extras and fills the
 * boxes; save writes the summary that compute left in m_summary, so compute must have run for the
 * same document. Boxes are found by fixed positions in two lists, with null where a kind has no
 * such box.
 */
#include "documents/frame/SummaryTab.h"

#include "documents/frame/EditorPictures.h"
#include "documents/frame/HeaderBinding.h"
#include "platform/db/Database.h"
#include "platform/money/Money.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace docframe {

namespace {

// Text that is not a number, an empty one included, counts as zero.
double numberIn(const QString& text) {
    return money::parseNumber(text).value_or(0);
}

} // namespace

SummaryTab::SummaryTab(const SummaryConfig& config, const DocumentKind& kind, db::Database& db,
                       const HeaderBinding& header)
    : m_config(config), m_kind(kind), m_db(db), m_header(header) {}

// Has to run before build, which puts its panel into the layout made here.
void SummaryTab::place(QWidget* page) {
    m_page = page;
    auto* frame = new QVBoxLayout(page);
    frame->setContentsMargins(0, 0, 0, 0);
    // The picture is the window's from the start (the document shown sets it); it joins the totals when
    // they are made.
    m_currencyPicture = pictures::currencyLabel(page);
    m_currencyPicture->hide();
}

void SummaryTab::build() {
    // compute calls this each time, so the boxes are made once and then reused.
    if (m_built) return;
    m_built = true;
    const SummaryConfig& s = m_config;
    // Made on a page already on show: made whole inside a panel that is shown once it holds everything,
    // its layout with the margins the page's own would have.
    auto* panel = new QWidget(m_page);
    QWidget* page = panel;
    auto* column = new QVBoxLayout(page);
    auto* band = new QLabel(QStringLiteral("Riepilogo IVA  & Totali"), page);
    band->setAlignment(Qt::AlignCenter);
    band->setStyleSheet(
        QStringLiteral("font-weight: bold; background: #000080; color: white; padding: 3px;"));
    column->addWidget(band);
    auto* grid = new QGridLayout;
    // These are the four headings of the layout with gross columns; a kind with other columns
    // supplies its own list.
    QStringList heads{QStringLiteral("Aliquota"), QStringLiteral("Ammontare lordo"),
                      QStringLiteral("Ammontare scontato"), QStringLiteral("Importo IVA")};
    if (!s.columnHeads.isEmpty()) heads = s.columnHeads;
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(new QLabel(heads[c], page), 0, c, Qt::AlignCenter);
    // Five slots for each rate: the rate at 0, the gross amount at 1, the taxable amount at 3 and
    // the tax at 4. Without gross columns the taxable amount goes to 1 and 3 stays null; 2 stays
    // null in both layouts.
    m_rateBoxes = QList<QLineEdit*>(25, nullptr);
    const QList<int> offsets = s.grossColumns ? QList<int>{0, 1, 3, 4} : QList<int>{0, 1, 4};
    for (int k = 0; k < Summary::MaxRates; ++k) {
        for (int c = 0; c < offsets.size(); ++c) {
            auto* box = new QLineEdit(page);
            // The tax of the third rate is at 5 * 2 + 4 = 14. The grid uses the column c instead,
            // so unused slots leave no gap on the page.
            const int index = 5 * k + offsets[c];
            box->setObjectName(QStringLiteral("Text4_%1").arg(index));
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
            box->setAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight);
            ui::keepReadOnlyColour(box);
            box->setText(QStringLiteral("0"));
            box->hide();
            grid->addWidget(box, k + 1, c);
            m_rateBoxes[index] = box;
        }
    }
    column->addLayout(grid);
    m_noLines = new QLabel(QStringLiteral("Nessuna voce da conteggiare presente nei Dettagli"), page);
    m_noLines->setObjectName(QStringLiteral("Label4"));
    m_noLines->hide();
    column->addWidget(m_noLines);

    auto* totalsBand = new QLabel(s.bandCaption, page);
    totalsBand->setAlignment(Qt::AlignCenter);
    totalsBand->setStyleSheet(band->styleSheet());
    column->addWidget(totalsBand);
    auto* totals = new QGridLayout;
    QStringList labels{QStringLiteral("Totale Lordo"), QStringLiteral("Totale sconto"),
                       QStringLiteral("Totale Imponibile"), QStringLiteral("Totale Imposta"), s.totalCaption};
    // The empty labels at 1 and 2 keep the tax at 3 and the total at 4, the positions showRows
    // writes to in both layouts.
    if (!s.grossColumns)
        labels = {QStringLiteral("Totale Imponibile"), QString(), QString(), QStringLiteral("Totale Imposta"),
                  s.totalCaption};
    // i is the fixed position of a box and shown counts the boxes really made. Without gross
    // columns the tax has i = 3 but is the second one shown: it takes heading 1 of totalHeads and
    // grid row 2.
    for (int i = 0, shown = 0; i < labels.size(); ++i) {
        if (!s.grossColumns && (i == 1 || i == 2)) {
            m_totalBoxes << nullptr; // without discounts there is no gross total and no discount total
            continue;
        }
        if (shown < s.totalHeads.size()) labels[i] = s.totalHeads[shown];
        ++shown;
        auto* box = new QLineEdit(QStringLiteral("0"), page);
        box->setObjectName(QStringLiteral("Text5_%1").arg(i));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        ui::keepReadOnlyColour(box);
        totals->addWidget(new QLabel(labels[i], page), shown, 0);
        totals->addWidget(box, shown, 1);
        m_totalBoxes << box;
    }
    // Spans all the rows of totals; joining this layout moves the picture from the page into the
    // panel.
    totals->addWidget(m_currencyPicture, 0, 2, labels.size(), 1, Qt::AlignCenter);
    m_currencyPicture->show();
    totals->setColumnStretch(2, 1);
    column->addLayout(totals);
    column->addStretch();
    ui::applyFieldLook(panel);
    m_page->layout()->addWidget(panel);
    panel->show();
}

const Summary& SummaryTab::compute(qint64 documentId, bool inLire) {
    build();
    // Boxes are cleared and hidden first, because showRows touches only the rates found: after a
    // document with four rates, one with two would otherwise still show the last two.
    for (QLineEdit* box : m_rateBoxes)
        if (box) {
            box->setText(QStringLiteral("0"));
            box->hide();
        }
    // The totals of a document without lines read zero in its currency's form.
    for (QLineEdit* box : m_totalBoxes)
        if (box) box->setText(Summary::show(0, inLire));

    SummaryInput in;
    in.rates = Summary::readRates(m_db, m_config.query, documentId);
    in.inLire = inLire;
    in.euroVatAddend = m_config.euroVatAddend;
    m_noLines->setVisible(in.rates.isEmpty());
    // With no rates or too many, no row is shown and the header is not read, so no notice about
    // empty discounts appears. The summary is still computed, to give the caller its result.
    if (in.rates.isEmpty() || in.rates.size() > Summary::MaxRates) return m_summary = Summary::compute(in);

    if (m_config.headerDiscounts) fillDiscounts(in);
    // Extras come from the header as it reads on screen, saved or not.
    for (const QString& f : m_config.addedExtras)
        in.extrasAdded += numberIn(m_header.textOf(f));
    for (const QString& f : m_config.subtractedExtras)
        in.extrasSubtracted += numberIn(m_header.textOf(f));
    m_summary = Summary::compute(in);
    showRows(m_summary, inLire);
    return m_summary;
}

// The header's two discounts, an empty one set to zero with its notice, and whether they apply.
void SummaryTab::fillDiscounts(SummaryInput& in) const {
    auto discount = [this](const QString& control, const QString& which, const QString& title) {
        // An empty box is set to zero before the notice, so the header on screen agrees with the
        // value used and the notice does not come up again at the next computation.
        QWidget* box = m_header.control(control);
        if (HeaderBinding::text(box).isEmpty()) {
            HeaderBinding::setText(box, QStringLiteral("0"));
            ui::Messages::refuse(
                QStringLiteral("Il valore del %1 sconto è stato impostato a zero in quanto lasciato "
                               "vuoto dall'utente. Ricordarsi di salvare la modifica !")
                    .arg(which),
                title);
        }
        return numberIn(HeaderBinding::text(box));
    };
    in.discount1 =
        discount(m_kind.discount1Control, QStringLiteral("primo"), QStringLiteral("Attenzione 1° SCONTO"));
    in.discount2 =
        discount(m_kind.discount2Control, QStringLiteral("secondo"), QStringLiteral("Attenzione 2° SCONTO"));
    // Both discounts are read whatever the flag says; a kind without the check box counts as not
    // discounted.
    auto* flag = qobject_cast<QCheckBox*>(m_header.control(m_kind.discountFlagControl));
    in.discounted = flag && flag->isChecked();
}

void SummaryTab::showRows(const Summary& s, bool lire) const {
    for (int k = 0; k < s.rows.size(); ++k) {
        const SummaryRow& r = s.rows[k];
        // Trailing zeros go, and the comma with them when no decimals remain: 22,00 becomes 22 and
        // 4,50 becomes 4,5.
        m_rateBoxes[5 * k]->setText(
            money::formatNumber(r.rate, 2, false).remove(QRegularExpression(QStringLiteral(",?0+$"))));
        // A text made up of zeros alone would be stripped to nothing, so it is written back as 0.
        if (m_rateBoxes[5 * k]->text().isEmpty()) m_rateBoxes[5 * k]->setText(QStringLiteral("0"));
        if (m_config.grossColumns) {
            m_rateBoxes[5 * k + 1]->setText(Summary::show(r.gross, lire));
            m_rateBoxes[5 * k + 3]->setText(Summary::show(r.taxable, lire));
        } else {
            m_rateBoxes[5 * k + 1]->setText(Summary::show(r.taxable, lire));
        }
        m_rateBoxes[5 * k + 4]->setText(Summary::show(r.vat, lire));
        // Shows the rate's whole group of five slots, skipping those that have no box.
        for (QLineEdit* box : m_rateBoxes.mid(5 * k, 5))
            if (box) box->show();
    }
    if (m_config.grossColumns) {
        m_totalBoxes[0]->setText(Summary::show(s.totalGross, lire));
        m_totalBoxes[1]->setText(Summary::show(s.totalDiscount, lire));
        m_totalBoxes[2]->setText(Summary::show(s.totalTaxable, lire));
    } else {
        m_totalBoxes[0]->setText(Summary::show(s.totalTaxable, lire));
    }
    m_totalBoxes[3]->setText(Summary::show(s.totalVat, lire));
    m_totalBoxes[4]->setText(Summary::show(s.total, lire));
}

bool SummaryTab::save(qint64 documentId) {
    // Over five rates nothing is summed: the stored rows and totals are zeroed, never left holding
    // an earlier summary, and the caller stops.
    const bool refused = tooManyRates();
    // The reset also clears the status, which is why the refusal is noted beforehand and the
    // status is put back after the write.
    if (refused) m_summary = Summary();
    // Assignments and values grow side by side, since each question mark is matched by position; a
    // field added to one list needs its value at the same place in the other.
    QStringList sets;
    QVariantList values;
    for (int k = 0; k < Summary::MaxRates; ++k) {
        // All the rate fields are written each time: with two rates, the third to the fifth get
        // zeros, so a rate no longer used by the lines does not stay in the record.
        const bool filled = k < m_summary.rows.size();
        const SummaryRow r = filled ? m_summary.rows[k] : SummaryRow{};
        sets << QStringLiteral("[a%1]=?").arg(k + 1)
             << QStringLiteral("[%1%2]=?").arg(m_config.taxableFieldPrefix).arg(k + 1)
             << QStringLiteral("[iva%1]=?").arg(k + 1);
        values << r.rate << r.taxable << r.vat;
    }
    if (!m_config.grossTotalField.isEmpty()) {
        sets << QStringLiteral("[%1]=?").arg(m_config.grossTotalField);
        values << m_summary.totalGross;
    }
    sets << QStringLiteral("[TImponibile]=?") << QStringLiteral("[TImposta]=?")
         << QStringLiteral("[%1]=?").arg(m_config.totalField);
    values << m_summary.totalTaxable << m_summary.totalVat << m_summary.total;
    for (const QString& field : m_config.storedExtras)
        if (m_header.controlOf(field)) {
            sets << QStringLiteral("[%1]=?").arg(field);
            values << numberIn(m_header.textOf(field));
        }
    // Last of all, because the where clause holds the last question mark.
    values << documentId;
    m_db.execute(QStringLiteral("Update [%1] set %2 where [%3]=?")
                     .arg(m_kind.headerTable, sets.join(QStringLiteral(", ")), m_kind.idField),
                 values);
    // The caller and later readers of the summary still see why it is empty.
    if (refused) m_summary.status = SummaryStatus::TooManyRates;
    return !refused;
}

} // namespace docframe
