/*
 * Draws the strip at the top of a report page, with a rule below it. Both shrunk fonts are chosen
 * once, at construction, while height() and paint() measure from the unshrunk ones, so the room
 * reserved and the room drawn must change together.
 */
#include "PageHeader.h"

#include "ReportDocument.h"
#include "platform/money/Money.h"

#include <QPainter>

namespace report::layout {

// The 75% and 70% shares of the page width match the rectangles paint() draws the title and
// company name in.
PageHeader::PageHeader(const ReportDocument& doc, TextSetter& text)
    : m_doc(doc), m_text(text),
      m_titleFont(text.shrunk(doc.definition.title, text.page().width() * 0.75, text.fonts().title).font),
      m_companyFont(text.shrunk(doc.company, text.page().width() * 0.7, text.fonts().small).font) {}

// `page` counts from 0: page 0 of 12 gives "Pagina 1 di 12", and a total of 0 gives an ellipsis.
QString PageHeader::pageNumberText(int page) const {
    return QStringLiteral("Pagina %1 di %2")
        .arg(page + 1)
        .arg(m_total > 0 ? QString::number(m_total) : QStringLiteral("\u2026"));
}

QString PageHeader::title(int unit) const {
    return m_doc.titleOf(unit);
}

double PageHeader::height() const {
    if (m_doc.definition.layout == Layout::Labels) return 0; // a label sheet is labels only
    // Of the 4.5 mm, paint() uses 1.2 above the rule, which leaves 3.3 between rule and body.
    double h = m_text.metrics(m_text.fonts().title).height() + m_text.mm(4.5);
    if (!m_doc.company.isEmpty()) h += m_text.metrics(m_text.fonts().small).height();
    return h;
}

void PageHeader::paint(QPainter& painter, int page, int unit) const {
    painter.save();
    double y = m_text.page().top();
    const double width = m_text.page().width();
    const QFontMetricsF small = m_text.metrics(m_text.fonts().small);
    painter.setPen(Grey);
    painter.setFont(m_text.fonts().small);
    painter.drawText(QRectF(m_text.page().left(), y, width, small.height()),
                     int(Qt::AlignRight | Qt::AlignVCenter),
                     QStringLiteral("Data di stampa: %1").arg(money::formatDate(m_doc.printed)));
    if (!m_doc.company.isEmpty()) {
        painter.setFont(m_companyFont);
        painter.drawText(QRectF(m_text.page().left(), y, width * 0.7, small.height()),
                         int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip), m_doc.company);
        // Without a company name y stays put and the date shares the title's row, as height() then
        // adds no small line.
        y += small.height();
    }
    const double titleHeight = m_text.metrics(m_text.fonts().title).height();
    painter.drawText(QRectF(m_text.page().left(), y, width, titleHeight),
                     int(Qt::AlignRight | Qt::AlignBottom), pageNumberText(page));
    painter.setPen(Qt::black);
    const QString title = this->title(unit);
    QFont titleFont = m_titleFont;
    if (title != m_doc.definition.title) {
        // A document's own title, made smaller where it is long, as the report's is.
        titleFont = m_text.fonts().title;
        // Each step takes 8% off, 14 points becoming 12.88, until the title fits or the size is no
        // longer above ReadablePoints.
        while (titleFont.pointSizeF() > ReadablePoints && !m_text.fitsIn(titleFont, title, width * 0.75))
            titleFont.setPointSizeF(titleFont.pointSizeF() * 0.92);
    }
    painter.setFont(titleFont);
    painter.drawText(QRectF(m_text.page().left(), y, width * 0.75, titleHeight),
                     int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip), title);
    y += titleHeight + m_text.mm(1.2);
    painter.setPen(m_text.pen(Qt::black, 0.4));
    painter.drawLine(QPointF(m_text.page().left(), y), QPointF(m_text.page().right(), y));
    painter.restore();
}

} // namespace report::layout
