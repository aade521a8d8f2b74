#include "documents/layouts/ReceiptPrinter.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"
#include "platform/report/PageSurface.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace layouts {

namespace {

// The first text of a box starts this far right of its left edge; the page number also this far
// below its box's top.
constexpr double Inset = 0.15;
// Points per centimetre of line height: a line of size 10 is 0.4 cm high.
constexpr double PointsPerCm = 25.0;
// A number or a date is never cut: its font shrinks in these steps, down to the smallest size.
constexpr double ShrinkStep = 0.5;
constexpr double SmallestSize = 4.0;
// Widths are compared to boxes within this tolerance, well below a printer's dot.
constexpr double Tolerance = 1e-9;

double points(const LayoutVoice& v) {
    return money::leadingNumber(v.misura);
}

double lineHeight(const LayoutVoice& v) {
    return points(v) / PointsPerCm;
}

// Whole lines of `height` from `top` down to `bottom`: the last may have its top on the bottom edge.
// The heights are stored in single precision, so a line that ends on the edge within a
// ten-thousandth of a line counts as whole.
int linesBetween(double top, double bottom, double height) {
    return int(std::floor((bottom - top) / height + 1e-4));
}

// Whole lines that fit the box's height.
int capacity(const LayoutVoice& v) {
    return linesBetween(v.ys.toDouble(), v.yd.toDouble(), lineHeight(v));
}

// How many detail lines go on a page. The detail lines fill the box of the detail row (the first
// row set for more lines): line k of every detail voice on the same page, so that a line's
// description and amount print together. On the first page a voice starts one line below its own
// box's top, on the next pages one line below the detail box's top; it stops at the detail box's
// bottom and at its own, whichever comes first. A page holds as many lines as the voice with the
// least room holds, so no detail text prints below its box.
struct DetailPaging {
    int first = 0; // lines on the first page
    int next = 0;  // lines on each following page

    int pages(int lines) const {
        if (lines <= first || next <= 0) return 1;
        return 1 + (lines - first + next - 1) / next;
    }
    // The page (from 1) and the place on it (from 0) of line k (from 0).
    std::pair<int, int> pageAndSlot(int k) const {
        if (k < first || next <= 0) return {1, k};
        return {2 + (k - first) / next, (k - first) % next};
    }
};

bool hasWholeBox(const LayoutVoice& v) {
    return !v.xs.isNull() && !v.xd.isNull() && !v.ys.isNull() && !v.yd.isNull();
}

bool boxIsZero(const LayoutVoice& v) {
    return hasWholeBox(v) && v.xs.toDouble() == 0 && v.xd.toDouble() == 0 && v.ys.toDouble() == 0 &&
           v.yd.toDouble() == 0;
}

// Digits, points and commas only (the empty text too): printed right-aligned.
bool alignsRight(const QString& text) {
    for (QChar c : text)
        if (!(c.isDigit() || c == u'.' || c == u',')) return false;
    return true;
}

// A number or a date, which may shrink but never lose a character.
bool isNumberOrDate(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(^-?[0-9.,]*[0-9][0-9.,]*$)"));
    return number.match(text).hasMatch() || money::parseDate(text).has_value();
}

// The box width rounded to whole centimetres, halves to the even number, on the width at 15
// significant digits (3.5 gives 4, 2.5 gives 2).
double roundedWidth(double width) {
    return std::nearbyint(QString::number(width, 'g', 15).toDouble());
}

const ReceiptKey* keyOf(const LayoutVoice& v, bool inLire) {
    const ReceiptKey* key = findReceiptKey(v.key);
    return pageClassOf(key, inLire) == PageClass::None ? nullptr : key;
}

int detailVoice(const ReceiptData& data) {
    for (int r = 0; r < data.voices.size(); ++r)
        if (data.voices[r].detailRows) return r;
    return -1;
}

// Whether a voice prints the detail lines or is the detail row that pages them.
bool pagesDetail(const ReceiptData& data, int r, const ReceiptKey* key) {
    return r == detailVoice(data) || (key && key->pageClass == PageClass::Detail);
}

// The detail lines voice r has room for: below its own box's top on the first page, below the
// detail box's top on the next, down to the bottom of both boxes. There is a detail row.
DetailPaging roomOf(const ReceiptData& data, int r) {
    const LayoutVoice& v = data.voices[r];
    const LayoutVoice& band = data.voices[detailVoice(data)];
    const double bottom = std::min(v.yd.toDouble(), band.yd.toDouble());
    return {.first = linesBetween(v.ys.toDouble(), bottom, lineHeight(v)),
            .next = linesBetween(band.ys.toDouble(), bottom, lineHeight(v))};
}

DetailPaging detailPaging(const ReceiptData& data, bool inLire) {
    if (detailVoice(data) < 0) return {};
    DetailPaging paging{.first = std::numeric_limits<int>::max(), .next = std::numeric_limits<int>::max()};
    for (int r = 0; r < data.voices.size(); ++r) {
        if (!pagesDetail(data, r, keyOf(data.voices[r], inLire))) continue;
        const DetailPaging room = roomOf(data, r);
        paging.first = std::min(paging.first, room.first);
        paging.next = std::min(paging.next, room.next);
    }
    return paging;
}

// The last "pagina" voice gives the page number's box.
const LayoutVoice* pageNumberVoice(const ReceiptData& data) {
    const LayoutVoice* found = nullptr;
    for (const LayoutVoice& v : data.voices)
        if (findReceiptKey(v.key) && findReceiptKey(v.key)->source == KeySource::PageNumber) found = &v;
    return found;
}

QString quoted(const QString& voce) {
    return QStringLiteral("'%1'").arg(voce);
}

// A text as it fits its box: cut from the right until it fits, or, for a number or a date, in a
// smaller font. Empty `refusal` unless a number cannot fit even at the smallest size.
struct Fitted {
    QString text;
    double points = 0;
    double width = 0; // of the text at that size
    QString refusal;
};

// `size` is the voice's size in points, `box` the width of its box.
Fitted fit(const LayoutVoice& v, double size, double box, const QString& text, report::PageSurface& surface) {
    Fitted f{.text = text, .points = size};
    surface.setFont(v.font, f.points);
    double width = surface.textWidth(text);
    f.width = width;
    if (width <= box + Tolerance) return f;
    if (isNumberOrDate(text)) {
        double size = box > 0 ? std::floor(f.points * box / width / ShrinkStep) * ShrinkStep : 0;
        if (size >= f.points) size = f.points - ShrinkStep;
        for (; size >= SmallestSize; size -= ShrinkStep) {
            surface.setFont(v.font, size);
            if (const double shrunk = surface.textWidth(text); shrunk <= box + Tolerance) {
                f.points = size;
                f.width = shrunk;
                return f;
            }
        }
        f.refusal =
            QStringLiteral("Il valore %1 della voce %2 non entra nella sua casella: allargare la casella in "
                           "Moduli di stampa !")
                .arg(text, quoted(v.voce));
        return f;
    }
    while (!f.text.isEmpty() && width > box + Tolerance) {
        f.text.chop(1);
        width = surface.textWidth(f.text);
    }
    f.width = width;
    return f;
}

class Planner {
public:
    Planner(const ReceiptData& data, const report::ReceiptPrintSource& source, bool inLire,
            report::PageSurface& surface)
        : m_data(data), m_source(source), m_inLire(inLire), m_surface(surface) {}

    ReceiptPlan run() {
        const int lines = m_data.lines.size();
        const int d = detailVoice(m_data);
        m_paging = detailPaging(m_data, m_inLire);
        m_plan.pages = m_paging.pages(lines);
        m_pageNumber = pageNumberVoice(m_data);
        const double bandTop = d >= 0 ? m_data.voices[d].ys.toDouble() : 0;

        // What each voice's texts need, worked out once rather than for every text placed.
        for (const LayoutVoice& v : m_data.voices) {
            const double size = points(v);
            const double box = v.xd.toDouble() - v.xs.toDouble();
            m_measures << Measures{.key = keyOf(v, m_inLire),
                                   .points = size,
                                   .lineHeight = size / PointsPerCm,
                                   .box = box,
                                   .roundedBox = roundedWidth(box),
                                   .left = v.xs.toDouble() + Inset - m_data.offsetLeft,
                                   .top = v.ys.toDouble(),
                                   .bandTop = bandTop};
        }

        // Room for every text placed: each voice's on every page, the detail voices' once per line.
        qsizetype texts = 0;
        for (const Measures& m : m_measures)
            if (m.key) texts += m.key->pageClass == PageClass::Detail ? lines : m_plan.pages;
        m_plan.texts.reserve(texts);

        QList<QList<Fitted>> cells; // per voice, per text
        for (int r = 0; r < m_data.voices.size(); ++r) {
            const LayoutVoice& v = m_data.voices[r];
            const Measures& m = m_measures[r];
            QList<Fitted> fitted;
            if (const ReceiptKey* key = m.key; key && key->pageClass != PageClass::PageNumber) {
                const QStringList texts = keyTexts(*key, m_source, m_data.lines, m_inLire);
                fitted.reserve(texts.size());
                for (const QString& text : texts) {
                    fitted << (text.isEmpty() ? Fitted{} : fit(v, m.points, m.box, text, m_surface));
                    if (!fitted.last().refusal.isEmpty()) {
                        m_plan.refusal = fitted.last().refusal;
                        return m_plan;
                    }
                }
            }
            cells << fitted;
        }

        // The detail lines of each page: from the first line of the page to the first of the next.
        QList<int> firstLine(m_plan.pages + 1, lines);
        for (int k = lines - 1; k >= 0; --k)
            firstLine[m_paging.pageAndSlot(k).first - 1] = k;
        for (int page = 1; page <= m_plan.pages; ++page) {
            for (int r = 0; r < m_data.voices.size(); ++r) {
                const LayoutVoice& v = m_data.voices[r];
                const Measures& m = m_measures[r];
                if (!m.key) continue;
                switch (m.key->pageClass) {
                case PageClass::EveryPage:
                    place(page, v, m, cells[r].value(0), m.top + m.lineHeight);
                    break;
                case PageClass::LastPage:
                    if (page == m_plan.pages) place(page, v, m, cells[r].value(0), m.top + m.lineHeight);
                    break;
                case PageClass::Detail:
                    // The first page's lines start below the voice's own box's top, the next pages'
                    // below the detail box's top; each line one line height below the one before.
                    for (int k = firstLine[page - 1]; k < firstLine[page]; ++k) {
                        const double top = page == 1 ? m.top : m.bandTop;
                        place(page, v, m, cells[r].value(k),
                              top + (m_paging.pageAndSlot(k).second + 1) * m.lineHeight);
                    }
                    break;
                case PageClass::None:
                case PageClass::PageNumber:
                    break;
                }
            }
            placePageNumber(page);
        }
        return m_plan;
    }

private:
    struct Measures {
        const ReceiptKey* key = nullptr; // none: the voice prints nothing
        double points = 0;
        double lineHeight = 0;
        double box = 0;        // the box width
        double roundedBox = 0; // the same rounded to whole centimetres
        double left = 0;       // where its texts start on the page, the printer's offset applied
        double top = 0;        // the box's top
        double bandTop = 0;    // the detail box's top, where detail lines start after the first page
    };

    // Places a cell's text with its top at `y` on the layout, the printer's offset applied.
    void place(int page, const LayoutVoice& v, const Measures& m, const Fitted& cell, double y) {
        if (cell.text.isEmpty()) return;
        const double shift = alignsRight(cell.text) ? m.roundedBox - cell.width : 0;
        m_plan.texts << PlacedText{.page = page,
                                   .x = m.left + shift,
                                   .y = y - m_data.offsetTop,
                                   .font = v.font,
                                   .points = cell.points,
                                   .text = cell.text};
    }

    void placePageNumber(int page) {
        const LayoutVoice* v = m_pageNumber;
        if (!v || boxIsZero(*v)) return;
        m_plan.texts << PlacedText{.page = page,
                                   .x = v->xs.toDouble() + Inset - m_data.offsetLeft,
                                   .y = v->ys.toDouble() + Inset - m_data.offsetTop,
                                   .font = v->font,
                                   .points = points(*v),
                                   .text = QStringLiteral("%1/%2").arg(page).arg(m_plan.pages)};
    }

    const ReceiptData& m_data;
    const report::ReceiptPrintSource& m_source;
    bool m_inLire;
    report::PageSurface& m_surface;
    ReceiptPlan m_plan;
    DetailPaging m_paging;
    const LayoutVoice* m_pageNumber = nullptr; // the voice of the page number's box
    QList<Measures> m_measures;                // per voice
};

bool output(const ReceiptPlan& plan, report::PageSurface& surface) {
    int page = 1;
    for (const PlacedText& t : plan.texts) {
        for (; page < t.page; ++page)
            surface.newPage();
        surface.setFont(t.font, t.points);
        surface.drawText(t.x, t.y, t.text);
    }
    for (; page < plan.pages; ++page)
        surface.newPage();
    return surface.finish();
}

using SurfaceMaker = std::function<report::PageSurface*()>;

report::ReceiptPrintResult refuse(const QString& message) {
    ui::Messages::refuse(message);
    return report::ReceiptPrintResult::Refused;
}

report::ReceiptPrintResult run(const report::ReceiptPrintSource& source, bool inLire,
                               const SurfaceMaker& surfaceFor) {
    ReceiptData data;
    try {
        data = loadReceiptData(source.receiptId());
    } catch (const db::DbError& e) {
        return refuse(QStringLiteral("Impossibile leggere il modulo di stampa o le righe della ricevuta: %1")
                          .arg(e.text()));
    }
    if (const QString problem = checkLayout(data, inLire); !problem.isEmpty()) return refuse(problem);
    report::PageSurface* surface = nullptr;
    try {
        surface = surfaceFor();
    } catch (const report::ReportError&) {
        return refuse(report::noPrinterMessage());
    }
    const ReceiptPlan plan = planReceipt(data, source, inLire, *surface);
    if (!plan.refusal.isEmpty()) return refuse(plan.refusal);
    if (!output(plan, *surface))
        return refuse(QStringLiteral("La stampante non ha accettato la ricevuta: stampa non eseguita !"));
    return report::ReceiptPrintResult::Printed;
}

report::ReceiptPrintResult printOnPrinter(const report::ReceiptPrintSource& source, bool inLire) {
    std::unique_ptr<report::PageSurface> printer;
    return run(source, inLire, [&printer] {
        printer = std::make_unique<report::PrinterSurface>(QStringLiteral("Ricevuta Fiscale"));
        return printer.get();
    });
}

} // namespace

ReceiptData loadReceiptData(qint64 receiptId) {
    ReceiptData data;
    const db::DatabasePtr formati = db::Database::open(schema::kFormatiFile);
    // The layout in the order its rows were added, the first row carrying the offsets.
    db::Statement layout(
        *formati, QStringLiteral("SELECT [voce], [corrispondenza], [ascissaxs], [ascissaxd], [ordinatays], "
                                 "[ordinatayd], [font], [misura], [righe], [scarto_stampante], "
                                 "[scarto_left] FROM [ricevuta_fmt] ORDER BY rowid"));
    while (layout.next()) {
        if (data.voices.isEmpty()) {
            data.offsetTop = layout.value(9).toDouble();
            data.offsetLeft = layout.value(10).toDouble();
        }
        data.voices << LayoutVoice{.voce = layout.value(0).toString(),
                                   .key = layout.value(1).toString(),
                                   .xs = layout.value(2),
                                   .xd = layout.value(3),
                                   .ys = layout.value(4),
                                   .yd = layout.value(5),
                                   .font = layout.value(6).toString(),
                                   .misura = layout.value(7).toString(),
                                   .detailRows = layout.value(8).toString() == u"S"};
    }

    const db::DatabasePtr ambrevo = db::Database::open(schema::kAmbrevoFile);
    QStringList columns;
    for (const QString& field : receiptLineFields())
        columns << QStringLiteral("[%1]").arg(field);
    db::Statement lines(
        *ambrevo, QStringLiteral("SELECT %1 FROM [ricevuta_voci] WHERE [id fattura] = ? ORDER BY [id voce]")
                      .arg(columns.join(QStringLiteral(", "))));
    lines.bindAll({receiptId});
    while (lines.next()) {
        ReceiptLine& line = data.lines.emplace_back();
        for (int i = 0; i < ReceiptLineFieldCount; ++i)
            line[i] = lines.value(i);
    }
    return data;
}

QString checkLayout(const ReceiptData& data, bool inLire) {
    if (data.voices.isEmpty())
        return QStringLiteral("Il modulo di stampa della Ricevuta Fiscale non contiene voci: impostarlo da "
                              "Utilità > Moduli di stampa (F11) !");
    const bool hasLines = !data.lines.isEmpty();
    const int d = detailVoice(data);
    for (int r = 0; r < data.voices.size(); ++r) {
        const LayoutVoice& v = data.voices[r];
        const ReceiptKey* key = keyOf(v, inLire);
        const bool pagesTheLines = r == d && hasLines;
        if (!key && !pagesTheLines) continue;
        if (key && key->pageClass == PageClass::PageNumber && boxIsZero(v)) continue;
        if (!hasWholeBox(v) || v.font.trimmed().isEmpty() || v.misura.trimmed().isEmpty())
            return QStringLiteral(
                       "La voce %1 del modulo di stampa non ha casella, font o misura: completarla in Moduli "
                       "di stampa !")
                .arg(quoted(v.voce));
        if (points(v) <= 0)
            return QStringLiteral(
                       "La voce %1 del modulo di stampa ha una misura non valida: impostarne il font in "
                       "Moduli di stampa !")
                .arg(quoted(v.voce));
        const bool detail = key && key->pageClass == PageClass::Detail;
        if (detail && !v.detailRows)
            return QStringLiteral(
                       "La voce %1 stampa le righe di dettaglio ma nel modulo di stampa non è impostata per "
                       "più righe !")
                .arg(quoted(v.voce));
        if ((detail || pagesTheLines) && hasLines &&
            (capacity(v) < 1 || roomOf(data, r).first < 1 || roomOf(data, r).next < 1))
            return QStringLiteral(
                       "La casella della voce %1 non contiene nemmeno una riga di dettaglio: allargarla in "
                       "Moduli di stampa !")
                .arg(quoted(v.voce));
    }
    return {};
}

ReceiptPlan planReceipt(const ReceiptData& data, const report::ReceiptPrintSource& source, bool inLire,
                        report::PageSurface& surface) {
    return Planner(data, source, inLire, surface).run();
}

report::ReceiptPrintResult printReceiptOn(const report::ReceiptPrintSource& source, bool inLire,
                                          report::PageSurface& surface) {
    return run(source, inLire, [&surface] { return &surface; });
}

report::ReceiptPrintResult StampaRicevutaLire(const report::ReceiptPrintSource& source) {
    return printOnPrinter(source, true);
}

report::ReceiptPrintResult StampaRicevutaEuro(const report::ReceiptPrintSource& source) {
    return printOnPrinter(source, false);
}

} // namespace layouts
