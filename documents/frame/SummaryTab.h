#pragma once

#include "documents/frame/DocumentKind.h"
#include "documents/frame/VatSummary.h"

#include <QList>

class QLabel;
class QLineEdit;
class QWidget;

namespace db {
class Database;
}

namespace docframe {

class HeaderBinding;

// The summary tab: the VAT rows and totals of a document's stored lines, with the header's discounts
// and extra charges, shown in its boxes and saved into the header row.
class SummaryTab {
public:
    SummaryTab(const SummaryConfig& config, const DocumentKind& kind, db::Database& db,
               const HeaderBinding& header);

    // The tab's page; its boxes are made when the summary is first computed, which is when the page first
    // shows: a window opens without them. The page's size is within the header page's in every editor, so
    // the window's size is the same either way.
    void place(QWidget* page);
    // Computes the summary of the document's stored lines with the header on show and shows it.
    const Summary& compute(qint64 documentId, bool inLire);
    // SalvaRiepilogo: the rows and totals last computed, then the stored extras, into the header row.
    // False over five rates, the rows and totals then stored as zeros.
    bool save(qint64 documentId);
    bool tooManyRates() const { return m_summary.status == SummaryStatus::TooManyRates; }
    // The currency picture beside the totals.
    QLabel* currencyPicture() const { return m_currencyPicture; }

private:
    void build();
    void fillDiscounts(SummaryInput& in) const;
    void showRows(const Summary& s, bool inLire) const;

    const SummaryConfig& m_config;
    const DocumentKind& m_kind;
    db::Database& m_db;
    const HeaderBinding& m_header;
    QWidget* m_page = nullptr;
    bool m_built = false;
    QList<QLineEdit*> m_rateBoxes;  // Text4 by index (nullptr where a transport box sits)
    QList<QLineEdit*> m_totalBoxes; // Text5
    QLabel* m_noLines = nullptr;
    QLabel* m_currencyPicture = nullptr;
    Summary m_summary;
};

} // namespace docframe
