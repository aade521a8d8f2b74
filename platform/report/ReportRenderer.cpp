#include "ReportRenderer.h"

#include "ReportError.h"
#include "ValueFormat.h"
#include "platform/db/TextRules.h"
#include "platform/money/Money.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report {

namespace {

const QColor HeadingFill(0xD9, 0xD9, 0xD9);
const QColor GroupFill(0xEC, 0xEC, 0xEC);
const QColor StripeFill(0xF5, 0xF5, 0xF5);
const QColor LightRule(0xBF, 0xBF, 0xBF);
const QColor Grey(0x55, 0x55, 0x55);
const QString TotalFormat = QStringLiteral("#,##0.00");

// One horizontal band of a page: its height and how it paints itself in the band it is given.
struct Item {
    double height = 0;
    QStringList texts; // what the band says, cells separated by " | "; a band of blocks, line by line
    std::function<void(QPainter&, const QRectF&)> paint;
    std::shared_ptr<const Item> heading; // the column headings repeated above it on a new page
    bool keepWithNext = false;           // never the last band of a page
    bool breakBefore = false;            // starts a new page
    int unit = 0;                        // the part of the report that made it (see PageBuilder)
    int ordinal = 0;                     // its place among the bands of that part
};

using Heading = std::shared_ptr<const Item>;

struct Placed {
    const Item* item;
    double y;
};

// The running state of a list between its rows: the sums of each group level, then the grand ones,
// and the stripe of the next row.
struct ListState {
    QList<QList<double>> sums;
    int stripe = 0;
};

// Where a page starts: the part of the report its first band comes from, that band's place in the
// part, and the list's running state before that part. A page is drawn again from there alone.
struct PageStart {
    int unit = 0;
    int ordinal = 0;
    ListState state;
};

// What a list needs before its first row, worked out once for the whole report: each column's size
// (see sizeColumns()). The texts of its rows are made when a row is first laid out and kept for the
// builders of the same report that lay it out again (a page drawn again, the pages printed after
// they were counted).
struct ListSizes {
    QList<double> columnPoints;
    QList<double> columnWidths;
    int shortened = 0;
    mutable QList<QStringList> texts; // by row, as far as the rows are laid out; empty until then
};

// How a text is set in its cell so that it prints whole: on one line, in a smaller font, or run on
// over several lines.
struct Fit {
    QFont font;
    QStringList lines;
    double height = 0; // of the lines together
};

// The smallest size a text may be shrunk to and still count as printed readably.
constexpr double ReadablePoints = 6;
// The least part of a table that its description is given where its texts need it (see
// sizeByContent()): in a document's lines, and in a list (whose figures are more, and whose columns
// are made smaller all together, the description too, so that the list reads in one size).
constexpr double DescriptionShare = 0.4;
constexpr double ListDescriptionShare = 0.3;

// A bound on the width of a word in one font, from the advances of its characters: a word found
// plainly narrower than its place need not be measured. Past Latin-1, and for a control character,
// there is no bound.
class WidthBound {
public:
    WidthBound(const QFont& font, QPaintDevice& device) {
        const QFontMetricsF metrics(font, &device);
        for (int c = 0; c < int(m_advances.size()); ++c)
            m_advances[c] = QChar(c).isPrint() ? metrics.horizontalAdvance(QChar(c))
                                               : std::numeric_limits<double>::infinity();
    }

    double widthBound(QStringView word) const {
        double width = 0;
        for (const QChar c : word) {
            if (c.unicode() >= m_advances.size()) return std::numeric_limits<double>::infinity();
            width += m_advances[c.unicode()]; // infinite for a control character
        }
        return width * 1.05; // room for a pair that the font sets wider than its two characters
    }

    // The advance of one Latin-1 character; infinite for a control character.
    double advance(char16_t latin1) const { return m_advances[latin1]; }

    // The widest advance among `chars`; infinity where one of them has no bound.
    double widest(QStringView chars) const {
        double most = 0;
        for (const QChar c : chars) {
            if (c.unicode() >= m_advances.size()) return std::numeric_limits<double>::infinity();
            most = std::max(most, m_advances[c.unicode()]);
        }
        return most;
    }

private:
    std::array<double, 256> m_advances{};
};

// Figures: numbers, amounts, percentages and dates (no letters in them).
bool isFigure(QStringView text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter()) return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

// Tells, without making its text, that a cell of a list holds nothing wider than `width` at the body's
// size, by the bound of WidthBound: a stored text whose words (or, for a figure, the whole) are plainly
// narrower, or a number whose text in its pattern has too few characters to be wider. Every other
// cell is left to be measured. The figures of a column differ only in their digits: the most
// characters a number's text can have follows from its size and the pattern.
class PlainCells {
public:
    PlainCells(const QList<ColumnDef>& columns, const ReportTable& table, const WidthBound& bound)
        : m_table(table), m_bound(bound) {
        for (const ColumnDef& c : columns) {
            Column k;
            if (c.value.fields.size() == 1 && c.value.lireField.isEmpty()) {
                k.index = table.indexOf(c.value.fields.first());
                const QString format = c.value.formatOf(0);
                if (format.isEmpty()) {
                    k.kind = Kind::Stored;
                    k.widest = bound.widest(u"0123456789-");
                } else if (ValueFormat::isNumberFormat(format) &&
                           format.compare(QLatin1String("number"), Qt::CaseInsensitive) != 0) {
                    setPattern(k, format);
                }
            }
            m_columns << k;
        }
    }

    bool plainlyFits(int r, int column, double width) const {
        const Column& k = m_columns.at(column);
        if (k.kind == Kind::Measured) return false;
        if (k.index < 0) return true; // an absent field prints empty
        switch (m_table.kind(r, k.index)) {
        case ReportTable::Kind::Null:
            return true;
        case ReportTable::Kind::Text:
            return k.kind == Kind::Stored && storedTextFits(m_table.utf8(r, k.index), width);
        case ReportTable::Kind::Integer:
            if (k.kind == Kind::Stored) {
                const qlonglong n = m_table.integer(r, k.index);
                return k.widest * (digits(n) + (n < 0 ? 1 : 0)) * 1.05 <= width;
            }
            return patternFits(double(m_table.integer(r, k.index)), k, width);
        case ReportTable::Kind::Real:
            return k.kind == Kind::Pattern && patternFits(m_table.real(r, k.index), k, width);
        case ReportTable::Kind::Other:
            break;
        }
        return false;
    }

private:
    enum class Kind { Measured, Stored, Pattern };
    struct Column {
        Kind kind = Kind::Measured;
        int index = -1;
        double widest = 0;     // the widest character the cell's text can hold
        int literals = 0;      // characters of the pattern written as they stand
        int decimals = 0;      // the most decimal places written
        int leastIntegers = 0; // the integer digits always written
        bool grouping = false;
    };

    static int digits(qlonglong n) {
        int count = 1;
        for (n = n < 0 ? -(n / 10) : n / 10; n > 0; n /= 10)
            ++count;
        return count;
    }

    // The pattern read as money::formatPattern() reads it; a pattern it cannot bound stays measured.
    void setPattern(Column& k, const QString& pattern) const {
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (pattern.at(i) == u'0' || pattern.at(i) == u'#') {
                if (first < 0) first = i;
                last = i;
            }
        }
        if (first < 0) return;
        if (first > 0 && pattern.at(first - 1) == u'.') --first;
        const QStringView prefix = QStringView(pattern).left(first);
        const QStringView suffix = QStringView(pattern).mid(last + 1);
        if (prefix.contains(u'.') || suffix.contains(u'.')) return;
        bool point = false;
        for (qsizetype i = first; i <= last; ++i) {
            const QChar c = pattern.at(i);
            if (c == u'.')
                point = true;
            else if (c == u',' && !point)
                k.grouping = true;
            else if (c == u'0' && !point)
                ++k.leastIntegers;
            else if ((c == u'0' || c == u'#') && point)
                ++k.decimals;
        }
        k.literals = int(prefix.size() + suffix.size());
        k.widest =
            std::max({m_bound.widest(u"0123456789.,-"), m_bound.widest(prefix), m_bound.widest(suffix)});
        k.kind = Kind::Pattern;
    }

    bool patternFits(double x, const Column& k, double width) const {
        if (!std::isfinite(x) || std::abs(x) >= 1e15) return false;
        // Rounding can carry into one more integer digit, never more.
        const int integers = std::max(k.leastIntegers, digits(qlonglong(std::floor(std::abs(x))) + 1));
        const int length = (x < 0 ? 1 : 0) + k.literals + integers + (k.grouping ? (integers - 1) / 3 : 0) +
                           (k.decimals > 0 ? 1 + k.decimals : 0);
        return k.widest * length * 1.05 <= width;
    }

    // A stored text, as the cell writes it (trimmed): a figure whole, other text word by word. It is
    // read from its UTF-8 in one pass, as Latin-1, the characters WidthBound knows: a text holding any
    // other is left to be measured.
    bool storedTextFits(QByteArrayView utf8, double width) const {
        const auto* p = reinterpret_cast<const uchar*>(utf8.data());
        const uchar* end = p + utf8.size();
        // Trimmed of what QChar::isSpace() takes for white space in Latin-1.
        const auto ascii = [](uchar c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); };
        const auto twoBytes = [](const uchar* q) { return q[0] == 0xC2 && (q[1] == 0x85 || q[1] == 0xA0); };
        while (p < end && (ascii(*p) || (end - p >= 2 && twoBytes(p))))
            p += ascii(*p) ? 1 : 2;
        while (end > p && (ascii(end[-1]) || (end - p >= 2 && twoBytes(end - 2))))
            end -= ascii(end[-1]) ? 1 : 2;
        // The sums run over the same characters in the same order as WidthBound::widthBound().
        double whole = 0, word = 0;
        bool letter = false, digit = false, newline = false, wordsFit = true;
        while (p < end) {
            char16_t c = *p++;
            if (c >= 0x80) {
                if ((c != 0xC2 && c != 0xC3) || p == end || (*p & 0xC0) != 0x80) return false;
                c = char16_t(((c & 0x1F) << 6) | (*p++ & 0x3F));
            }
            const double advance = m_bound.advance(c);
            whole += advance;
            if (c == u' ' || c == u'\n' || c == u'\r') {
                wordsFit = wordsFit && word * 1.05 <= width;
                word = 0;
                newline = newline || c == u'\n';
            } else {
                word += advance;
            }
            letter = letter || QChar(c).isLetter();
            digit = digit || QChar(c).isDigit();
        }
        wordsFit = wordsFit && word * 1.05 <= width;
        if (digit && !letter && !newline) return whole * 1.05 <= width; // a figure, as isFigure() tells
        return wordsFit;
    }

    const ReportTable& m_table;
    const WidthBound& m_bound;
    QList<Column> m_columns;
};

Qt::Alignment alignmentOf(Align a) {
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

QFont makeFont(double points, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Builds the bands of a report for one device and splits them into pages, one page at a time.
//
// A report is made of parts ("units"): a list's headings, each of its rows (with the group headings
// and subtotals before it) and its closing totals; each card, document or row of labels. Parts are
// made only as far as the page being laid out needs them, and a page's bands are let go once the
// next page starts, so the memory held does not grow with the pages. A page is drawn again later
// from its PageStart: the part it starts in is made again, and the page laid out as before.
class PageBuilder {
public:
    PageBuilder(const ReportDocument& doc, QPaintDevice& device, std::shared_ptr<const ListSizes> sizes = {})
        : m_doc(doc), m_device(device), m_mm(device.logicalDpiY() / 25.4),
          m_page(0, 0, device.width(), device.height()), m_body(makeFont(9)), m_bold(makeFont(9, true)),
          m_small(makeFont(7.5)), m_title(makeFont(15, true)), m_section(makeFont(10, true)),
          m_blockBody(makeFont(8)), m_blockBold(makeFont(8, true)), m_blockTitle(makeFont(8.5, true)) {
        m_rowHeight = metrics(m_body).height() * 1.55;
        m_lineHeight = metrics(m_blockBody).height() * 1.3;
        m_titleFont = shrunk(m_doc.definition.title, m_page.width() * 0.75, m_title).font;
        m_companyFont = shrunk(m_doc.company, m_page.width() * 0.7, m_small).font;
        start(std::move(sizes));
    }

    // The list's texts and column sizes, for another builder of the same report on the same device.
    std::shared_ptr<const ListSizes> listSizes() const { return m_listSizes; }
    int shortenedTexts() const { return m_shortened; }
    // Pages laid out so far.
    int pagesMade() const { return m_pageIndex; }
    // The number of pages "Pagina n di m" names; 0 while it is not known ("Pagina n di …").
    void setTotal(int pages) { m_total = pages; }

    // Lays out the next page: its bands and their places, and where it starts. False after the last.
    bool nextPage(QList<Placed>& page, PageStart* from = nullptr) {
        page.clear();
        release();
        const Item* first = itemAt(m_next);
        if (!first) {
            // A report without bands (an empty sheet of labels) still has its one page.
            if (m_pageIndex > 0) return false;
            if (from) *from = PageStart{m_nextUnit, 0, m_state};
            ++m_pageIndex;
            return true;
        }
        if (from) *from = PageStart{first->unit, first->ordinal, stateBefore(first->unit)};
        const double top = m_page.top() + headerHeight();
        const double bottom = m_page.bottom();
        double y = top;
        if (m_pageIndex > 0 && first->heading) {
            page << Placed{first->heading.get(), y};
            y += first->heading->height;
        }
        bool hasBody = false; // something besides repeated headings is on the page
        for (const Item* item = first; item; item = itemAt(m_next)) {
            // A band kept with the next goes to a new page with the bands it is kept with, unless
            // together they would not fit on any page.
            double need = item->height;
            for (qint64 j = m_next; itemAt(j)->keepWithNext; ++j) {
                const Item* next = itemAt(j + 1);
                if (!next) break;
                need += next->height;
            }
            if (need > bottom - top) {
                const Item* next = item->keepWithNext ? itemAt(m_next + 1) : nullptr;
                need = item->height + (next ? next->height : 0);
            }
            if (hasBody && (item->breakBefore || y + need > bottom)) break;
            page << Placed{item, y};
            y += item->height;
            hasBody = true;
            ++m_next;
        }
        ++m_pageIndex;
        return true;
    }

    // Goes back to the start of page `pageIndex` (counted from 0), so that nextPage() lays it out again.
    void rewind(const PageStart& from, int pageIndex) {
        m_items.clear();
        m_unitStates.clear();
        m_nextUnit = from.unit;
        m_state = from.state;
        m_base = 0;
        m_next = from.ordinal;
        m_pageIndex = pageIndex;
    }

    QStringList texts(const QList<Placed>& placed, int pageIndex) const {
        QStringList page;
        page << m_doc.definition.title + QStringLiteral(" | ") + pageNumberText(pageIndex);
        for (const Placed& p : placed)
            for (const QString& text : p.item->texts)
                if (!text.isEmpty()) page << text;
        return page;
    }

    void paint(QPainter& painter, const QList<Placed>& placed, int pageIndex) const {
        if (m_doc.definition.layout != Layout::Labels) paintPageHeader(painter, pageIndex);
        for (const Placed& p : placed) {
            painter.save();
            p.item->paint(painter, QRectF(m_page.left(), p.y, m_page.width(), p.item->height));
            painter.restore();
        }
    }

private:
    // The metrics of a font on the device, kept for each size and weight: a report measures its texts
    // in a handful of fonts, and making a font's metrics anew for each text costs more than measuring.
    const QFontMetricsF& metrics(const QFont& font) const {
        const std::pair<qint64, int> key{qRound64(font.pointSizeF() * 1000),
                                         font.weight() | font.stretch() << 12 | int(font.italic()) << 24};
        auto found = m_metrics.constFind(key);
        if (found == m_metrics.constEnd()) found = m_metrics.insert(key, QFontMetricsF(font, &m_device));
        return *found;
    }
    double mm(double millimetres) const { return millimetres * m_mm; }

    QPen pen(const QColor& color, double millimetres) const {
        QPen p(color);
        p.setWidthF(mm(millimetres));
        return p;
    }

    double cellPad() const { return mm(1.2); }
    double linesPad() const { return mm(1.6); }

    bool fitsIn(const QFont& font, const QString& text, double width) const {
        return metrics(font).horizontalAdvance(text) <= width + 0.01;
    }

    // The text on one line, in the font made smaller until it is no wider than `width`. Used where a
    // text must stay on one line: figures and the page header. A text shrunk below the readable size
    // counts as shortened.
    Fit shrunk(const QString& text, double width, const QFont& font) {
        Fit f{font, {text}, 0};
        double size = font.pointSizeF();
        while (size > 1 && !fitsIn(f.font, text, width)) {
            size *= 0.92;
            f.font.setPointSizeF(size);
        }
        if (size < ReadablePoints) ++m_shortened;
        f.height = metrics(f.font).height();
        return f;
    }

    // The lines of a text no wider than `width`, broken between words; a word wider than the width
    // is broken where it reaches the edge, and `wordBroken` says so. Nothing of the text is left out.
    QStringList wrapped(const QString& text, double width, const QFont& font,
                        bool* wordBroken = nullptr) const {
        QStringList lines;
        for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")))) {
            QString line;
            for (QString word : paragraph.split(u' ')) {
                const QString joined = line.isEmpty() ? word : line + u' ' + word;
                if (fitsIn(font, joined, width)) {
                    line = joined;
                    continue;
                }
                if (!line.isEmpty()) lines << line;
                if (wordBroken && word.size() > 1 && !fitsIn(font, word, width)) *wordBroken = true;
                while (word.size() > 1 && !fitsIn(font, word, width)) {
                    qsizetype n = 1;
                    while (n + 1 < word.size() && fitsIn(font, word.left(n + 1), width))
                        ++n;
                    lines << word.left(n);
                    word = word.mid(n);
                }
                line = word;
            }
            lines << line;
        }
        return lines;
    }

    // The words of a text: its runs of characters between blanks and line breaks, where it may wrap.
    static QList<QStringView> wordsOf(const QString& text) {
        QList<QStringView> words;
        qsizetype start = -1;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool gap =
                i == text.size() || text.at(i) == u' ' || text.at(i) == u'\n' || text.at(i) == u'\r';
            if (gap && start >= 0) {
                words << QStringView(text).mid(start, i - start);
                start = -1;
            } else if (!gap && start < 0) {
                start = i;
            }
        }
        return words;
    }

    // `size` made smaller, by the steps that shrink a figure, until `word` in `font` at that size is no
    // wider than `width`, but never below the readable size: a word that does not fit even there is
    // left to be broken.
    double keepWhole(QStringView word, double width, const QFont& font, double size) const {
        QFont f = font;
        f.setPointSizeF(size);
        while (size > ReadablePoints && metrics(f).horizontalAdvance(word.toString()) > width + 0.01) {
            size = std::max(size * 0.92, ReadablePoints);
            f.setPointSizeF(size);
        }
        return size;
    }

    // How a text is set in a cell `width` wide. A figure (number, amount, date) is never broken: it
    // is written smaller until the cell holds it. Other text a little too wide is written a little
    // smaller; longer text runs on over as many lines as it needs, broken between words, and its band
    // grows to hold them. A word wider than the cell makes the whole text smaller, down to the readable
    // size; only a word too wide even there is broken, and counts as shortened.
    Fit fit(const QString& text, double width, const QFont& font) {
        const double inner = std::max(1.0, width - 2 * cellPad());
        const bool oneLine = !text.contains(u'\n') && !text.contains(u'\r');
        if (oneLine && fitsIn(font, text, inner)) return Fit{font, {text}, metrics(font).height()};
        if (oneLine && isFigure(text)) return shrunk(text, inner, font);
        if (oneLine) {
            QFont smaller = font;
            for (double size = font.pointSizeF() * 0.92; size >= font.pointSizeF() * 0.78; size *= 0.92) {
                smaller.setPointSizeF(size);
                if (fitsIn(smaller, text, inner)) return Fit{smaller, {text}, metrics(smaller).height()};
            }
        }
        double size = font.pointSizeF();
        for (QStringView word : wordsOf(text))
            size = keepWhole(word, inner, font, size);
        QFont wrapping = font;
        wrapping.setPointSizeF(size);
        bool broken = false;
        Fit f{wrapping, wrapped(text, inner, wrapping, &broken), 0};
        if (broken) ++m_shortened;
        f.height = metrics(wrapping).height() * f.lines.size();
        return f;
    }

    // The height a band needs for the cells set in it, at least `minimum`; `pad` is the room above
    // and below their lines (linesPad() where it is not given).
    double bandHeight(const QList<Fit>& fits, double minimum, double pad = -1) const {
        double h = minimum;
        for (const Fit& f : fits)
            h = std::max(h, f.height + (pad < 0 ? linesPad() : pad));
        return h;
    }

    // Paints a text set by fit(): centred on the cell's height in a band of one line (`oneLine` high,
    // a list's row where it is not given), at the top of a band that another cell's lines made taller
    // (`pad` below its top), so that a label stands beside its value's first line.
    void drawFit(QPainter& painter, const QRectF& cell, const Fit& f, Qt::Alignment align,
                 double oneLine = -1, double pad = -1) const {
        const QRectF inner = cell.adjusted(cellPad(), 0, -cellPad(), 0);
        painter.setFont(f.font);
        const double lineHeight = metrics(f.font).height();
        const double centred = (inner.height() - lineHeight * f.lines.size()) / 2;
        const double top = std::max((pad < 0 ? linesPad() : pad) / 2,
                                    ((oneLine < 0 ? m_rowHeight : oneLine) - lineHeight) / 2);
        double y = inner.top() + std::min(centred, top);
        for (const QString& line : f.lines) {
            painter.drawText(QRectF(inner.left(), y, inner.width(), lineHeight),
                             int(align | Qt::AlignVCenter | Qt::TextDontClip), line);
            y += lineHeight;
        }
    }

    // ---- page header ----

    QString pageNumberText(int page) const {
        return QStringLiteral("Pagina %1 di %2")
            .arg(page + 1)
            .arg(m_total > 0 ? QString::number(m_total) : QStringLiteral("\u2026"));
    }

    double headerHeight() const {
        if (m_doc.definition.layout == Layout::Labels) return 0; // a label sheet is labels only
        double h = metrics(m_title).height() + mm(4.5);
        if (!m_doc.company.isEmpty()) h += metrics(m_small).height();
        return h;
    }

    void paintPageHeader(QPainter& painter, int page) const {
        painter.save();
        double y = m_page.top();
        const double width = m_page.width();
        const QFontMetricsF small = metrics(m_small);
        painter.setPen(Grey);
        painter.setFont(m_small);
        painter.drawText(QRectF(m_page.left(), y, width, small.height()),
                         int(Qt::AlignRight | Qt::AlignVCenter),
                         QStringLiteral("Data di stampa: %1").arg(money::formatDate(m_doc.printed)));
        if (!m_doc.company.isEmpty()) {
            painter.setFont(m_companyFont);
            painter.drawText(QRectF(m_page.left(), y, width * 0.7, small.height()),
                             int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip), m_doc.company);
            y += small.height();
        }
        const double titleHeight = metrics(m_title).height();
        painter.drawText(QRectF(m_page.left(), y, width, titleHeight), int(Qt::AlignRight | Qt::AlignBottom),
                         pageNumberText(page));
        painter.setPen(Qt::black);
        painter.setFont(m_titleFont);
        painter.drawText(QRectF(m_page.left(), y, width * 0.75, titleHeight),
                         int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip), m_doc.definition.title);
        y += titleHeight + mm(1.2);
        painter.setPen(pen(Qt::black, 0.4));
        painter.drawLine(QPointF(m_page.left(), y), QPointF(m_page.right(), y));
        painter.restore();
    }

    // ---- bands ----

    void add(Item item) {
        item.unit = m_nextUnit;
        item.ordinal = m_ordinal++;
        m_items.push_back(std::move(item));
    }

    void addSpace(double millimetres) {
        Item space;
        space.height = mm(millimetres);
        space.paint = [](QPainter&, const QRectF&) {};
        add(space);
    }

    void addNote(const QString& text) {
        Item note;
        const Fit f = fit(text, m_page.width(), m_body);
        note.height = bandHeight({f}, m_rowHeight * 1.5);
        note.texts = {text};
        note.paint = [this, f](QPainter& p, const QRectF& band) {
            p.setPen(Grey);
            drawFit(p, band, f, Qt::AlignLeft);
        };
        add(note);
    }

    // ---- column sizes ----

    // The columns' widths as the definition shares the page's width out among them.
    QList<double> relativeWidths(const QList<ColumnDef>& columns) const {
        double total = 0;
        for (const ColumnDef& c : columns)
            total += c.width;
        QList<double> widths;
        for (const ColumnDef& c : columns)
            widths << m_page.width() * c.width / total;
        return widths;
    }

    // The cells of a band, one per column of the given widths.
    static QList<QRectF> columnCells(const QList<double>& widths, const QRectF& band) {
        QList<QRectF> cells;
        double x = band.left();
        for (const double w : widths) {
            cells << QRectF(x, band.top(), w, band.height());
            x += w;
        }
        return cells;
    }

    QList<QRectF> tableCells() const {
        return columnCells(m_columnWidths, QRectF(m_page.left(), 0, m_page.width(), 1));
    }

    // The widest line of a text in `font`.
    double widestLine(const QString& text, const QFont& font) const {
        double widest = 0;
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r"))))
            widest = std::max(widest, metrics(font).horizontalAdvance(line));
        return widest;
    }

    // The columns of a table sized by what they hold, as a firm's invoice is (a document's lines, a
    // list that asks for it): each column but the description as wide as its heading and its widest
    // value need on one line in `bodyFont`'s size, the description (the widest text column the
    // definition names) all the rest. Where those columns would leave the description less than its
    // longest text or `share` of the table, they are set smaller together, down to the
    // readable size (with them the description, where `oneSize`). In the description a word wider
    // than the column makes it smaller, as in a list (see sizeColumns()).
    void sizeByContent(const QList<ColumnDef>& columns, const QList<QStringList>& rows,
                       const QStringList& totals, const QFont& bodyFont, const QFont& boldFont, double share,
                       bool oneSize) {
        int description = -1;
        for (int i = 0; i < columns.size(); ++i) {
            if (ValueFormat::isNumberFormat(columns.at(i).value.format)) continue;
            if (description < 0 || columns.at(i).width > columns.at(description).width) description = i;
        }
        m_columnWidths.clear();
        m_columnPoints.clear();
        if (description < 0) {
            m_columnWidths = relativeWidths(columns);
            sizeColumns(
                columns, int(rows.size()), [&](int r, int i) { return rows.at(r).at(i); },
                [](int, int, double) { return false; }, totals);
            return;
        }
        // What each column's texts need at the body's size; in a smaller size, in proportion (and a
        // little more, for the rounding of a font's smaller sizes).
        QList<double> texts;
        for (int i = 0; i < columns.size(); ++i) {
            double w = widestLine(columns.at(i).title, boldFont);
            for (const QStringList& row : rows)
                w = std::max(w, widestLine(row.at(i), bodyFont));
            if (i < totals.size()) w = std::max(w, widestLine(totals.at(i), boldFont));
            texts << w;
        }
        const double bodyPoints = bodyFont.pointSizeF();
        const auto needs = [&](double points) {
            const double scale = points < bodyPoints ? points / bodyPoints * 1.03 : 1;
            QList<double> widths;
            for (const double w : texts)
                widths << w * scale + 2 * cellPad() + mm(0.3);
            return widths;
        };

        const double table = m_page.width();
        const auto room = [&](const QList<double>& widths) {
            return std::min(widths.at(description), table * share);
        };
        const auto othersOf = [&](const QList<double>& widths) {
            double sum = 0;
            for (int i = 0; i < widths.size(); ++i)
                if (i != description) sum += widths.at(i);
            return sum;
        };
        double points = bodyPoints;
        QList<double> widths = needs(points);
        // The description needs no more than its longest text on one line.
        while (othersOf(widths) > table - room(widths) && points > ReadablePoints) {
            points = std::max(points * 0.92, ReadablePoints);
            widths = needs(points);
        }
        widths[description] = std::max(mm(10), table - othersOf(widths));
        m_columnWidths = widths;
        for (int i = 0; i < columns.size(); ++i)
            m_columnPoints << (i == description && !oneSize ? bodyPoints : points);
        const double inner = std::max(1.0, widths.at(description) - 2 * cellPad());
        double size = m_columnPoints.at(description);
        for (const QString& word : columns.at(description).title.split(u' ', Qt::SkipEmptyParts))
            size = keepWhole(word, inner, boldFont, size);
        for (const QStringList& row : rows)
            for (QStringView word : wordsOf(row.at(description)))
                size = keepWhole(word, inner, bodyFont, size);
        m_columnPoints[description] = size;
    }

    // The texts of a row of cells, each set in its column's size (see sizeColumns()): on one line
    // where it fits, else a text runs on over more lines, broken between words; nothing is written
    // smaller on its own. A word that the column holds not even in the readable size is broken, and
    // counts as shortened.
    QList<Fit> fitColumns(const QList<ColumnDef>& columns, const QStringList& texts, const QFont& font) {
        const QList<QRectF> cells = tableCells();
        QList<Fit> fits;
        for (int i = 0; i < columns.size(); ++i) {
            QFont f = font;
            if (i < m_columnPoints.size()) f.setPointSizeF(m_columnPoints.at(i));
            const QString& text = texts.at(i);
            const double inner = std::max(1.0, cells.at(i).width() - 2 * cellPad());
            const bool oneLine = !text.contains(u'\n') && !text.contains(u'\r');
            if (oneLine && fitsIn(f, text, inner)) {
                fits << Fit{f, {text}, metrics(f).height()};
            } else if (oneLine && isFigure(text)) {
                fits << shrunk(text, inner, f);
            } else {
                bool broken = false;
                Fit wrap{f, wrapped(text, inner, f, &broken), 0};
                if (broken) ++m_shortened;
                wrap.height = metrics(f).height() * wrap.lines.size();
                fits << wrap;
            }
        }
        return fits;
    }

    // One size for each column of a table, its heading, rows and totals alike: the body's size, made
    // smaller only for a column where a figure (or a word of the heading) would not fit on one line,
    // or a word of its rows (a code, a tax code, an e-mail) would have to be broken, and then the
    // same for the whole column. For a word the column is made smaller down to the readable size
    // only: a word that does not fit even there is broken (see fitColumns()). The rows are `rowCount`,
    // their cell texts `textOf(row, column)`; a cell for which `plainlyFits(row, column, width)` is
    // true holds nothing wider than its column at the body's size, and is passed over without its
    // text being made.
    void sizeColumns(const QList<ColumnDef>& columns, int rowCount,
                     const std::function<QString(int, int)>& textOf,
                     const std::function<bool(int, int, double)>& plainlyFits, const QStringList& totals) {
        const QList<QRectF> cells = tableCells();
        m_columnPoints.clear();
        for (int i = 0; i < columns.size(); ++i) {
            const double inner = std::max(1.0, cells.at(i).width() - 2 * cellPad());
            double size = m_body.pointSizeF();
            const auto holdWhole = [&](const QString& text, const QFont& base) {
                QFont f = base;
                f.setPointSizeF(size);
                while (size > 1 && !fitsIn(f, text, inner)) {
                    size *= 0.92;
                    f.setPointSizeF(size);
                }
            };
            for (const QString& word : columns.at(i).title.split(u' ', Qt::SkipEmptyParts))
                holdWhole(word, m_bold);
            for (int r = 0; r < rowCount; ++r) {
                if (plainlyFits(r, i, inner)) continue;
                const QString text = textOf(r, i);
                if (isFigure(text) && !text.contains(u'\n')) {
                    holdWhole(text, m_body);
                    continue;
                }
                for (QStringView word : wordsOf(text)) {
                    // Most words are plainly narrower than the column: only the others are measured.
                    if (m_bodyAdvances.widthBound(word) <= inner) continue;
                    size = keepWhole(word, inner, m_body, size);
                }
            }
            if (i < totals.size() && !totals.at(i).isEmpty()) holdWhole(totals.at(i), m_bold);
            if (size < ReadablePoints) ++m_shortened;
            m_columnPoints << size;
        }
    }

    // The column headings, added as a band; the band rows repeat on a new page.
    Heading addColumnHeadings(const QList<ColumnDef>& columns) {
        const Heading heading = makeColumnHeadings(columns);
        add(*heading);
        return heading;
    }

    Heading makeColumnHeadings(const QList<ColumnDef>& columns) {
        Item heading;
        QStringList titles;
        for (const ColumnDef& c : columns)
            titles << c.title;
        const QList<Fit> fits = fitColumns(columns, titles, m_bold);
        heading.height = bandHeight(fits, metrics(m_bold).height() * 1.8);
        heading.keepWithNext = true;
        heading.texts = {titles.join(QStringLiteral(" | "))};
        heading.paint = [this, columns, fits, widths = m_columnWidths](QPainter& p, const QRectF& band) {
            p.fillRect(band, HeadingFill);
            p.setPen(Qt::black);
            const QList<QRectF> cells = columnCells(widths, band);
            for (int i = 0; i < columns.size(); ++i)
                drawFit(p, cells.at(i), fits.at(i), alignmentOf(columns.at(i).align));
            p.setPen(pen(Qt::black, 0.3));
            p.drawLine(band.bottomLeft(), band.bottomRight());
        };
        return std::make_shared<const Item>(std::move(heading));
    }

    // A row of a table at least `minimum` high, `pad` the room about its lines (see bandHeight()).
    void addRow(const QList<ColumnDef>& columns, const QStringList& texts, const Heading& heading,
                bool stripe, double minimum, double pad = -1) {
        Item row;
        const QList<Fit> fits = fitColumns(columns, texts, m_body);
        row.height = bandHeight(fits, minimum, pad);
        row.heading = heading;
        row.texts = {texts.join(QStringLiteral(" | "))};
        row.paint = [this, columns, fits, stripe, minimum, pad, widths = m_columnWidths](QPainter& p,
                                                                                         const QRectF& band) {
            if (stripe) p.fillRect(band, StripeFill);
            p.setPen(Qt::black);
            const QList<QRectF> cells = columnCells(widths, band);
            for (int i = 0; i < columns.size(); ++i)
                drawFit(p, cells.at(i), fits.at(i), alignmentOf(columns.at(i).align), minimum, pad);
        };
        add(row);
    }

    // The texts of a row. A line whose price field is Null or 0 has no amount: it prints its text
    // columns and, of its figures, those of the columns kept on such a line, where they are not 0.
    QStringList rowTexts(const QList<ColumnDef>& columns, const ReportTable& table, int r,
                         const QString& priceField = {}) const {
        const bool textLine =
            !priceField.isEmpty() && ValueFormat::number(table.value(r, priceField)).value_or(0) == 0;
        QStringList texts;
        for (const ColumnDef& c : columns) {
            if (textLine && ValueFormat::isNumberFormat(c.value.format)) {
                const bool shown =
                    c.onTextLine && !c.value.fields.isEmpty() &&
                    ValueFormat::number(table.value(r, c.value.fields.first())).value_or(0) != 0;
                texts << (shown ? ValueFormat::text(table, r, c.value) : QString());
                continue;
            }
            texts << ValueFormat::text(table, r, c.value);
        }
        return texts;
    }

    QList<QStringList> tableTexts(const QList<ColumnDef>& columns, const ReportTable& table,
                                  const QString& priceField = {}) const {
        QList<QStringList> rows;
        rows.reserve(table.rowCount());
        for (int r = 0; r < table.rowCount(); ++r)
            rows << rowTexts(columns, table, r, priceField);
        return rows;
    }

    static QList<double> sumsOf(const ReportTable& table, const QStringList& fields) {
        QList<double> sums(fields.size(), 0.0);
        for (int k = 0; k < fields.size(); ++k) {
            const int c = table.indexOf(fields.at(k));
            if (c < 0) continue; // an absent field sums to 0
            for (int r = 0; r < table.rowCount(); ++r)
                sums[k] += ValueFormat::number(table.value(r, c)).value_or(0.0);
        }
        return sums;
    }

    // The texts of a totals band, each under its column; the first column holding a total, in `first`.
    static QStringList totalTexts(const QList<ColumnDef>& columns, const QStringList& fields,
                                  const QList<double>& sums, int* first = nullptr) {
        QStringList texts(columns.size());
        int firstTotal = int(columns.size());
        for (int k = 0; k < fields.size(); ++k) {
            const int c = columnOfField(columns, fields.at(k));
            if (c < 0) continue;
            texts[c] = ValueFormat::numberText(sums.at(k), formatOfField(columns, fields.at(k)));
            firstTotal = std::min(firstTotal, c);
        }
        if (first) *first = firstTotal;
        return texts;
    }

    // The format a total shows in: the format of the column that shows the field alone.
    static QString formatOfField(const QList<ColumnDef>& columns, const QString& field) {
        for (const ColumnDef& c : columns) {
            if (c.value.fields.size() == 1 && c.value.fields.first().compare(field, Qt::CaseInsensitive) == 0)
                return ValueFormat::isNumberFormat(c.value.format) ? c.value.format : TotalFormat;
        }
        return TotalFormat;
    }

    static int columnOfField(const QList<ColumnDef>& columns, const QString& field) {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).value.fields.contains(field, Qt::CaseInsensitive)) return i;
        }
        return -1;
    }

    // A totals band: the label before the first total column, each sum under its own column.
    void addTotals(const QList<ColumnDef>& columns, const QStringList& fields, const QList<double>& sums,
                   const QString& label, const Heading& heading, bool grand) {
        int firstTotal = 0;
        const QStringList texts = totalTexts(columns, fields, sums, &firstTotal);
        Item row;
        const QList<QRectF> widths = tableCells();
        const double labelWidth =
            firstTotal > 0 ? widths.at(firstTotal - 1).right() - widths.at(0).left() : widths.at(0).width();
        const Fit labelFit = fit(label, labelWidth, m_bold);
        const QList<Fit> fits = fitColumns(columns, texts, m_bold);
        row.height = bandHeight(fits + QList<Fit>{labelFit}, m_rowHeight * (grand ? 1.5 : 1.3));
        row.heading = heading;
        QStringList cells = texts;
        if (firstTotal > 0 && !cells.isEmpty())
            cells[0] = label;
        else
            cells.prepend(label);
        row.texts = {cells.join(QStringLiteral(" | "))};
        row.paint = [this, columns, texts, fits, labelFit, firstTotal, grand,
                     widths = m_columnWidths](QPainter& p, const QRectF& band) {
            const QList<QRectF> cells = columnCells(widths, band);
            p.setPen(pen(Qt::black, grand ? 0.4 : 0.2));
            p.drawLine(band.topLeft(), band.topRight());
            if (grand) {
                const double gap = mm(0.6);
                p.drawLine(band.topLeft() + QPointF(0, gap), band.topRight() + QPointF(0, gap));
            }
            p.setPen(Qt::black);
            const QRectF cell = firstTotal > 0 ? cells.at(0).united(cells.at(firstTotal - 1)) : cells.at(0);
            drawFit(p, cell, labelFit, Qt::AlignLeft);
            for (int i = 0; i < columns.size(); ++i) {
                if (!texts.at(i).isEmpty())
                    drawFit(p, cells.at(i), fits.at(i), alignmentOf(columns.at(i).align));
            }
        };
        add(row);
    }

    void addSection(const QString& title) {
        Item section;
        const double gap = metrics(m_section).height() * 0.475;
        const Fit f = fit(title, m_page.width(), m_section);
        section.height = gap + bandHeight({f}, metrics(m_section).height() * 1.425);
        section.keepWithNext = true;
        section.texts = {title};
        section.paint = [this, f, gap](QPainter& p, const QRectF& band) {
            const QRectF box = band.adjusted(0, gap, 0, 0);
            p.fillRect(box, GroupFill);
            p.setPen(Qt::black);
            drawFit(p, box, f, Qt::AlignLeft);
        };
        add(section);
    }

    void addLabelValue(const QString& label, const QString& value) {
        Item line;
        const double labelWidth = std::min(m_page.width() * 0.35, mm(60));
        const Fit labelFit = fit(label, labelWidth, m_body);
        const Fit valueFit = fit(value, m_page.width() - labelWidth, m_bold);
        line.height = bandHeight({labelFit, valueFit}, m_rowHeight * 1.1);
        line.texts = {label + QStringLiteral(" | ") + value};
        line.paint = [this, labelWidth, labelFit, valueFit](QPainter& p, const QRectF& band) {
            p.setPen(Grey);
            drawFit(p, QRectF(band.left(), band.top(), labelWidth, band.height()), labelFit, Qt::AlignLeft);
            p.setPen(Qt::black);
            drawFit(p, QRectF(band.left() + labelWidth, band.top(), band.width() - labelWidth, band.height()),
                    valueFit, Qt::AlignLeft);
            p.setPen(pen(LightRule, 0.1));
            p.drawLine(band.bottomLeft(), band.bottomRight());
        };
        add(line);
    }

    // The lines of a card, a header or a footer: one under the other across the page, or in blocks
    // side by side (see addBlocks()).
    void addFields(const FieldList& fields, const ReportTable& table, int r) {
        if (fields.columns > 1) {
            addBlocks(fields, table, r);
            return;
        }
        for (const FieldDef& f : fields) {
            if (!f.section.isEmpty()) addSection(f.section);
            if (f.value.fields.isEmpty()) continue;
            const QString value = ValueFormat::text(table, r, f.value);
            // A line with neither label nor value (a summary row not filled) leaves no empty band.
            if (f.label.isEmpty() && value.isEmpty()) continue;
            addLabelValue(f.label, value);
        }
    }

    // ---- blocks side by side ----

    struct BlockLine {
        QString label, value;
        Align align = Align::Left;
    };

    // A section and its lines (or lines marked as a block of their own), as the definition lists them,
    // with the table it may hold (its headings, and the texts of the rows that print).
    struct Block {
        QString title;
        bool wide = false;
        double width = 1;
        QList<BlockLine> lines;
        const BlockTable* table = nullptr;
        QList<QStringList> tableRows;
    };

    // A line set in its column: the label beside its value.
    struct SetLine {
        Fit label, value;
        Qt::Alignment align;
        double height = 0;
    };

    // A column of a block: where it stands in the band, how wide its labels are, and its lines.
    struct SetColumn {
        double left = 0, width = 0, labelWidth = 0;
        QList<SetLine> lines;
        double height = 0;
    };

    // A block's table: each column's place and alignment, its headings and its rows.
    struct SetTable {
        QList<double> lefts, widths;
        QList<Qt::Alignment> aligns;
        QList<Fit> headings;
        QList<QList<Fit>> rows;
        double headingHeight = 0, rowHeight = 0, height = 0;
    };

    struct SetBlock {
        double left = 0, width = 0;
        std::optional<Fit> title;
        double titleHeight = 0;
        std::optional<SetTable> table;
        QList<SetColumn> columns;
    };

    double blockGap() const { return mm(4); }

    // Whether a value leaves its row of a block's table out: Null, 0 or empty.
    static bool blank(const QVariant& value) {
        if (value.isNull()) return true;
        if (const std::optional<double> n = ValueFormat::number(value)) return *n == 0;
        return value.toString().trimmed().isEmpty();
    }

    static QList<Block> blocksOf(const FieldList& fields, const ReportTable& table, int r) {
        QList<Block> blocks;
        for (const FieldDef& f : fields) {
            if (f.block || blocks.isEmpty())
                blocks << Block{.title = f.section, .wide = f.wide, .width = f.width, .lines = {}};
            if (!f.table.columns.isEmpty()) {
                Block& b = blocks.last();
                b.table = &f.table;
                for (const QStringList& row : f.table.rows) {
                    if (std::all_of(row.begin(), row.end(),
                                    [&](const QString& field) { return blank(table.value(r, field)); }))
                        continue;
                    QStringList texts;
                    for (int c = 0; c < row.size(); ++c) {
                        ValueDef value;
                        value.fields = {row.at(c)};
                        value.format = f.table.columns.at(c).value.format;
                        texts << ValueFormat::text(table, r, value);
                    }
                    b.tableRows << texts;
                }
            }
            if (f.value.fields.isEmpty()) continue;
            const QString value = ValueFormat::text(table, r, f.value);
            // A line with neither label nor value (a summary row not filled) leaves no empty line.
            if (f.label.isEmpty() && value.isEmpty()) continue;
            blocks.last().lines << BlockLine{f.label, value, f.align};
        }
        return blocks;
    }

    // How a text is set in a block's line `width` wide in `font`, the block's one size: on one line
    // where it fits, else run on over more lines, broken between words; a figure that does not fit
    // is written smaller on its own, a word the line does not hold is broken (both counted).
    Fit setIn(const QString& text, double width, const QFont& font) {
        const double inner = std::max(1.0, width - 2 * cellPad());
        const bool oneLine = !text.contains(u'\n') && !text.contains(u'\r');
        if (oneLine && fitsIn(font, text, inner)) return Fit{font, {text}, metrics(font).height()};
        if (oneLine && isFigure(text)) return shrunk(text, inner, font);
        bool broken = false;
        Fit f{font, wrapped(text, inner, font, &broken), 0};
        if (broken) ++m_shortened;
        f.height = metrics(font).height() * f.lines.size();
        return f;
    }

    // The labels' width in a column of label/value lines `width` wide: as wide as the widest of them
    // needs, but no wider than the values leave free or, where they need it, than about half the
    // column.
    double labelWidthOf(const QList<BlockLine>& lines, double width) const {
        double labelWidth = 0, widestValue = 0;
        for (const BlockLine& l : lines) {
            if (!l.label.isEmpty())
                labelWidth =
                    std::max(labelWidth, metrics(m_blockBody).horizontalAdvance(l.label) + 2 * cellPad());
            widestValue =
                std::max(widestValue, metrics(m_blockBold).horizontalAdvance(l.value) + 2 * cellPad());
        }
        return std::min(labelWidth, std::max(width * 0.45, width - widestValue));
    }

    // The size, at most `font`'s, in which every word of `texts` fits `width` whole (down to the
    // readable size): one block's labels, or its values, are all set in it.
    double blockPoints(const QStringList& texts, double width, const QFont& font) const {
        const double inner = std::max(1.0, width - 2 * cellPad());
        double size = font.pointSizeF();
        for (const QString& text : texts) {
            if (isFigure(text)) continue; // a figure that does not fit is made smaller alone
            for (QStringView word : wordsOf(text))
                size = keepWhole(word, inner, font, size);
        }
        return size;
    }

    // A column of label/value lines `width` wide from `left`, its labels `labelWidth` wide, in the
    // block's fonts.
    SetColumn setColumn(const QList<BlockLine>& lines, double left, double width, double labelWidth,
                        const QFont& labelFont, const QFont& valueFont) {
        SetColumn c{.left = left, .width = width, .labelWidth = labelWidth, .lines = {}, .height = 0};
        for (const BlockLine& l : lines) {
            SetLine set{.label = setIn(l.label, c.labelWidth, labelFont),
                        .value = setIn(l.value, width - c.labelWidth, valueFont),
                        .align = alignmentOf(l.align),
                        .height = 0};
            set.height =
                std::max({set.label.height, set.value.height, metrics(m_blockBody).height()}) + mm(0.7);
            c.height += set.height;
            c.lines << set;
        }
        return c;
    }

    // A block's table at most `width` wide: each column as wide as its heading and its widest value
    // need, and a little more; figures right-aligned under their headings.
    SetTable setTable(const Block& block, double width) {
        SetTable t;
        const QList<ColumnDef>& columns = block.table->columns;
        QList<double> needs;
        double total = 0;
        for (int c = 0; c < columns.size(); ++c) {
            double w = metrics(m_blockBody).horizontalAdvance(columns.at(c).title);
            for (const QStringList& row : block.tableRows)
                w = std::max(w, metrics(m_blockBold).horizontalAdvance(row.at(c)));
            needs << w + 2 * cellPad() + mm(0.3);
            total += needs.last();
        }
        // The room left goes to the columns, a little each, so that the figures stay close together.
        const double extra =
            std::min(mm(8), std::max(0.0, width - total) / std::max<qsizetype>(1, columns.size()));
        double x = 0;
        for (int c = 0; c < columns.size(); ++c) {
            const double w = total > width ? needs.at(c) * width / total : needs.at(c) + extra;
            t.lefts << x;
            t.widths << w;
            t.aligns << alignmentOf(columns.at(c).align);
            x += w;
            t.headings << setIn(columns.at(c).title, w, m_blockBody);
            t.headingHeight = std::max(t.headingHeight, t.headings.last().height + mm(0.9));
        }
        for (const QStringList& row : block.tableRows) {
            QList<Fit> fits;
            for (int c = 0; c < columns.size(); ++c) {
                fits << setIn(row.at(c), t.widths.at(c), m_blockBold);
                t.rowHeight = std::max(t.rowHeight, fits.last().height + mm(0.9));
            }
            t.rows << fits;
        }
        t.rowHeight = std::max(t.rowHeight, metrics(m_blockBold).height() + mm(0.9));
        t.height = t.headingHeight + t.rowHeight * t.rows.size() + mm(0.9);
        return t;
    }

    // A block set `width` wide from `left`: its heading across it, its table, and its lines in
    // `columns` columns, filled one after the other so that they read in their order; its labels in
    // one size, and its values in one size.
    SetBlock setBlock(const Block& block, double left, double width, int columns) {
        SetBlock b{.left = left,
                   .width = width,
                   .title = std::nullopt,
                   .titleHeight = 0,
                   .table = {},
                   .columns = {}};
        if (!block.title.isEmpty()) {
            b.title = fit(block.title, width, m_blockTitle);
            b.titleHeight = b.title->height + mm(1.4);
        }
        if (block.table) b.table = setTable(block, width);
        const qsizetype perColumn = (block.lines.size() + columns - 1) / std::max(1, columns);
        const double columnWidth = (width - (columns - 1) * blockGap()) / columns;
        QList<QList<BlockLine>> parts;
        QList<double> labelWidths;
        double labelPoints = m_blockBody.pointSizeF(), valuePoints = m_blockBold.pointSizeF();
        for (int c = 0; c < columns; ++c) {
            parts << (perColumn > 0 ? block.lines.mid(c * perColumn, perColumn) : QList<BlockLine>{});
            labelWidths << labelWidthOf(parts.last(), columnWidth);
            QStringList labels, values;
            for (const BlockLine& l : parts.last()) {
                labels << l.label;
                values << l.value;
            }
            labelPoints = std::min(labelPoints, blockPoints(labels, labelWidths.last(), m_blockBody));
            valuePoints =
                std::min(valuePoints, blockPoints(values, columnWidth - labelWidths.last(), m_blockBold));
        }
        QFont labelFont = m_blockBody, valueFont = m_blockBold;
        labelFont.setPointSizeF(labelPoints);
        valueFont.setPointSizeF(valuePoints);
        for (int c = 0; c < columns; ++c)
            b.columns << setColumn(parts.at(c), left + c * (columnWidth + blockGap()), columnWidth,
                                   labelWidths.at(c), labelFont, valueFont);
        return b;
    }

    // Label/value lines in blocks side by side: each section (or line marked as a block) starts a
    // block; blocks stand `columns` to a band, each as wide as its share of the page, and a wide block
    // takes a band of its own, its lines in `columns` columns. A band is as high as its highest block.
    void addBlocks(const FieldList& fields, const ReportTable& table, int r) {
        const int columns = fields.columns;
        const QList<Block> blocks = blocksOf(fields, table, r);
        QList<const Block*> row;
        const auto addBand = [&](const QList<const Block*>& band, bool wide) {
            if (band.isEmpty()) return;
            double shares = 0;
            for (const Block* b : band)
                shares += b->width;
            shares += wide ? 0 : columns - band.size(); // the empty places of a band not filled
            const double room = m_page.width() - (wide ? 0 : (columns - 1) * blockGap());
            QList<SetBlock> set;
            QStringList texts;
            double x = 0, height = 0;
            for (const Block* b : band) {
                const double width = wide ? room : room * b->width / shares;
                set << setBlock(*b, x, width, wide ? columns : 1);
                x += width + blockGap();
                double h = 0;
                for (const SetColumn& c : set.last().columns)
                    h = std::max(h, c.height);
                const double tableHeight = set.last().table ? set.last().table->height : 0;
                height = std::max(height, set.last().titleHeight + tableHeight + h);
                if (!b->title.isEmpty()) texts << b->title;
                if (b->table) {
                    QStringList titles;
                    for (const ColumnDef& c : b->table->columns)
                        titles << c.title;
                    texts << titles.join(QStringLiteral(" | "));
                    for (const QStringList& row : b->tableRows)
                        texts << row.join(QStringLiteral(" | "));
                }
                for (const BlockLine& l : b->lines)
                    texts << l.label + QStringLiteral(" | ") + l.value;
            }
            Item item;
            item.height = height + mm(1.5);
            item.texts = texts;
            item.paint = [this, set](QPainter& p, const QRectF& band) { paintBlocks(p, band, set); };
            add(item);
        };
        for (const Block& b : blocks) {
            if (b.wide) {
                addBand(row, false);
                row.clear();
                addBand({&b}, true);
                continue;
            }
            row << &b;
            if (row.size() == columns) {
                addBand(row, false);
                row.clear();
            }
        }
        addBand(row, false);
    }

    void paintBlocks(QPainter& p, const QRectF& band, const QList<SetBlock>& blocks) const {
        for (const SetBlock& b : blocks) {
            const double left = band.left() + b.left;
            if (b.title) {
                const QRectF box(left, band.top(), b.width, b.titleHeight);
                p.fillRect(box, GroupFill);
                p.setPen(Qt::black);
                drawFit(p, box, *b.title, Qt::AlignLeft);
            }
            const double tableTop = band.top() + b.titleHeight;
            if (b.table) paintTable(p, QPointF(left, tableTop), b.width, *b.table);
            for (const SetColumn& c : b.columns) {
                double y = tableTop + (b.table ? b.table->height : 0);
                const double x = band.left() + c.left;
                for (const SetLine& l : c.lines) {
                    p.setPen(Grey);
                    drawFit(p, QRectF(x, y, c.labelWidth, l.height), l.label, Qt::AlignLeft);
                    p.setPen(Qt::black);
                    drawFit(p, QRectF(x + c.labelWidth, y, c.width - c.labelWidth, l.height), l.value,
                            l.align);
                    y += l.height;
                    p.setPen(pen(LightRule, 0.1));
                    p.drawLine(QPointF(x, y), QPointF(x + c.width, y));
                }
            }
        }
    }

    void paintTable(QPainter& p, const QPointF& at, double width, const SetTable& t) const {
        double y = at.y();
        p.setPen(Grey);
        for (int c = 0; c < t.headings.size(); ++c)
            drawFit(p, QRectF(at.x() + t.lefts.at(c), y, t.widths.at(c), t.headingHeight), t.headings.at(c),
                    t.aligns.at(c));
        y += t.headingHeight;
        p.setPen(pen(LightRule, 0.1));
        p.drawLine(QPointF(at.x(), y), QPointF(at.x() + width, y));
        p.setPen(Qt::black);
        for (const QList<Fit>& row : t.rows) {
            for (int c = 0; c < row.size(); ++c)
                drawFit(p, QRectF(at.x() + t.lefts.at(c), y, t.widths.at(c), t.rowHeight), row.at(c),
                        t.aligns.at(c));
            y += t.rowHeight;
        }
    }

    void breakHere(size_t firstItem) {
        if (firstItem < m_items.size()) m_items[firstItem].breakBefore = true;
    }

    // ---- layouts ----

    // The parts of the report (see the class), and what its lists work out before their first row.
    void start(std::shared_ptr<const ListSizes> sizes) {
        const ReportDefinition& def = m_doc.definition;
        const int rows = m_doc.rows.rowCount();
        switch (def.layout) {
        case Layout::List:
            if (!sizes) {
                auto made = std::make_shared<ListSizes>();
                const int before = m_shortened;
                // Only the cells that may be too wide for their column are written out and measured.
                const QStringList totals =
                    totalTexts(def.columns, def.totals, sumsOf(m_doc.rows, def.totals));
                if (def.sizeByContent) {
                    // Every row is measured: its texts are made here, and kept for laying it out.
                    for (int r = 0; r < rows; ++r)
                        made->texts << rowTexts(def.columns, m_doc.rows, r);
                    sizeByContent(def.columns, made->texts, totals, m_body, m_bold, ListDescriptionShare,
                                  true);
                } else {
                    const PlainCells plain(def.columns, m_doc.rows, m_bodyAdvances);
                    m_columnWidths = relativeWidths(def.columns);
                    sizeColumns(
                        def.columns, rows,
                        [&](int r, int i) {
                            return ValueFormat::text(m_doc.rows, r, def.columns.at(i).value);
                        },
                        [&](int r, int i, double width) { return plain.plainlyFits(r, i, width); }, totals);
                }
                made->columnPoints = m_columnPoints;
                made->columnWidths = m_columnWidths;
                made->shortened = m_shortened - before;
                sizes = std::move(made);
            } else {
                m_columnWidths = sizes->columnWidths;
                m_columnPoints = sizes->columnPoints;
                m_shortened += sizes->shortened;
            }
            m_listSizes = std::move(sizes);
            m_listHeading = makeColumnHeadings(def.columns);
            m_state.sums = QList<QList<double>>(def.groups.size() + 1, QList<double>(def.totals.size(), 0.0));
            m_units = rows == 0 ? 1 : rows + 2;
            break;
        case Layout::Card:
        case Layout::Document:
            m_units = std::max(1, rows);
            break;
        case Layout::Labels:
            m_units = (rows + def.labels.columns - 1) / std::max(1, def.labels.columns);
            break;
        }
    }

    // Makes the next part's bands; false when every part is made.
    bool makeNextUnit() {
        if (m_nextUnit >= m_units) return false;
        m_unitStates.emplace_back(m_nextUnit, m_state);
        m_ordinal = 0;
        switch (m_doc.definition.layout) {
        case Layout::List:
            listUnit(m_nextUnit);
            break;
        case Layout::Card:
            cardUnit(m_nextUnit);
            break;
        case Layout::Document:
            documentUnit(m_nextUnit);
            break;
        case Layout::Labels:
            labelUnit(m_nextUnit);
            break;
        }
        ++m_nextUnit;
        return true;
    }

    // The band at `index` (counted over the whole report), its part made when it is not yet;
    // nullptr past the last band.
    const Item* itemAt(qint64 index) {
        while (index >= m_base + qint64(m_items.size()))
            if (!makeNextUnit()) return nullptr;
        return &m_items[size_t(index - m_base)];
    }

    // Lets go of the bands of the pages already laid out.
    void release() {
        while (m_base < m_next && !m_items.empty()) {
            m_items.pop_front();
            ++m_base;
        }
        const int unit = m_items.empty() ? m_nextUnit : m_items.front().unit;
        while (!m_unitStates.empty() && m_unitStates.front().first < unit)
            m_unitStates.pop_front();
    }

    ListState stateBefore(int unit) const {
        for (const auto& [u, state] : m_unitStates)
            if (u == unit) return state;
        return m_state;
    }

    // One band per row of labels; each page holds `rows` of them, each label the non-empty lines
    // of its record, shrunk to fit its width.
    void labelUnit(int band) {
        const ReportDefinition& def = m_doc.definition;
        const ReportTable& rows = m_doc.rows;
        const int perRow = def.labels.columns;
        const double height = std::floor(m_page.height() / def.labels.rows) - 1;
        if (const int first = band * perRow; first < rows.rowCount()) {
            QList<QStringList> labels;
            QStringList texts;
            for (int r = first; r < std::min(first + perRow, rows.rowCount()); ++r) {
                QStringList lines;
                for (const FieldDef& f : def.fields) {
                    const QString line = ValueFormat::text(rows, r, f.value).trimmed();
                    if (!line.isEmpty()) lines << line;
                }
                labels << lines;
                texts << lines.join(QStringLiteral(" / "));
            }
            // Each label's lines in the largest size that lets them all fit its height with every word
            // whole: a line too wide for the label runs on over more lines, broken between words, before
            // the label is set smaller.
            const double pad = mm(3);
            const double labelWidth = m_page.width() / perRow - 2 * pad;
            const double labelHeight = height - 2 * pad;
            QList<QList<Fit>> sets;
            for (const QStringList& lines : labels) {
                const int before = m_shortened;
                QList<Fit> set;
                for (double size = 10; size >= ReadablePoints; size -= 0.5) {
                    m_shortened = before;
                    set.clear();
                    double total = 0;
                    for (int l = 0; l < lines.size(); ++l) {
                        QFont lineFont = m_body;
                        lineFont.setPointSizeF(size);
                        lineFont.setBold(l == 0);
                        set << setIn(lines.at(l), labelWidth + 2 * cellPad(), lineFont);
                        total += set.last().height;
                    }
                    if (total <= labelHeight && m_shortened == before) break;
                    if (size - 0.5 < ReadablePoints && total > labelHeight) ++m_shortened;
                }
                sets << set;
            }
            Item item;
            item.height = height;
            item.texts = {texts.join(QStringLiteral(" | "))};
            item.breakBefore = band > 0 && band % def.labels.rows == 0;
            item.paint = [this, sets, perRow, pad](QPainter& p, const QRectF& strip) {
                const double width = strip.width() / perRow;
                for (int i = 0; i < sets.size(); ++i) {
                    const QRectF cell(strip.left() + i * width, strip.top(), width, strip.height());
                    p.setPen(pen(LightRule, 0.1));
                    p.drawRect(cell);
                    const QRectF inner = cell.adjusted(pad, pad, -pad, -pad);
                    p.setPen(Qt::black);
                    double y = inner.top();
                    for (const Fit& line : sets.at(i)) {
                        drawFit(
                            p,
                            QRectF(inner.left() - cellPad(), y, inner.width() + 2 * cellPad(), line.height),
                            line, Qt::AlignLeft);
                        y += line.height;
                    }
                }
            };
            add(item);
        }
    }

    QString groupText(const GroupDef& group, int r) const {
        const QString value = ValueFormat::text(m_doc.rows.value(r, group.field), formatOfGroup(group.field));
        return group.title.isEmpty() ? value : group.title + QStringLiteral(": ") + value;
    }

    QString formatOfGroup(const QString& field) const {
        for (const ColumnDef& c : m_doc.definition.columns) {
            if (c.value.fields.size() == 1 && c.value.fields.first().compare(field, Qt::CaseInsensitive) == 0)
                return c.value.format;
        }
        return {};
    }

    bool sameGroup(const QString& field, int a, int b) const {
        const QVariant x = m_doc.rows.value(a, field);
        const QVariant y = m_doc.rows.value(b, field);
        if (x.isNull() || y.isNull()) return x.isNull() == y.isNull();
        return db::sameText(x.toString(), y.toString());
    }

    // The list's headings (part 0), its row `unit - 1` with the group headings and subtotals before
    // it, or its closing totals (the last part).
    void listUnit(int unit) {
        const ReportDefinition& def = m_doc.definition;
        const ReportTable& rows = m_doc.rows;
        const Heading& heading = m_listHeading;
        if (unit == 0) {
            add(*heading);
            if (rows.rowCount() == 0) addNote(QStringLiteral("Nessun dato da stampare."));
            return;
        }
        const int levels = int(def.groups.size());
        const int totals = int(def.totals.size());
        QList<QList<double>>& sums = m_state.sums; // per group level, then grand

        auto closeGroups = [&](int from, int lastRow) {
            for (int level = levels - 1; level >= from; --level) {
                if (totals > 0) {
                    const QString value = ValueFormat::text(rows.value(lastRow, def.groups.at(level).field),
                                                            formatOfGroup(def.groups.at(level).field));
                    addTotals(def.columns, def.totals, sums[level], QStringLiteral("Totale %1").arg(value),
                              heading, false);
                }
                sums[level].fill(0.0);
            }
        };

        const int r = unit - 1;
        if (r == rows.rowCount()) {
            closeGroups(0, rows.rowCount() - 1);
            if (totals > 0)
                addTotals(def.columns, def.totals, sums[levels], QStringLiteral("Totale generale"), heading,
                          true);
            return;
        }
        int changed = levels;
        if (r == 0) {
            changed = 0;
        } else {
            for (int level = 0; level < levels; ++level) {
                if (!sameGroup(def.groups.at(level).field, r, r - 1)) {
                    changed = level;
                    break;
                }
            }
            if (changed < levels) closeGroups(changed, r - 1);
        }
        for (int level = changed; level < levels; ++level) {
            addGroupHeading(groupText(def.groups.at(level), r), level, heading);
            m_state.stripe = 0;
        }
        QList<QStringList>& kept = m_listSizes->texts;
        if (kept.size() <= r) kept.resize(r + 1);
        QStringList& texts = kept[r];
        if (texts.isEmpty()) texts = rowTexts(def.columns, rows, r);
        addRow(def.columns, texts, heading, m_state.stripe++ % 2 == 1, m_rowHeight);
        for (int k = 0; k < totals; ++k) {
            const double x = ValueFormat::number(rows.value(r, def.totals.at(k))).value_or(0.0);
            for (int level = 0; level <= levels; ++level)
                sums[level][k] += x;
        }
    }

    void addGroupHeading(const QString& text, int level, const Heading& heading) {
        Item group;
        const double gap = m_rowHeight * 0.27;
        const double indent = mm(4) * level;
        const Fit f = fit(text, m_page.width() - indent, m_bold);
        group.height = gap + bandHeight({f}, m_rowHeight * 1.08);
        group.heading = heading;
        group.keepWithNext = true;
        group.texts = {text};
        group.paint = [this, f, gap, indent](QPainter& p, const QRectF& band) {
            const QRectF box = band.adjusted(indent, gap, 0, 0);
            p.fillRect(box, GroupFill);
            p.setPen(Qt::black);
            drawFit(p, box, f, Qt::AlignLeft);
        };
        add(group);
    }

    void cardUnit(int r) {
        const ReportTable& rows = m_doc.rows;
        if (rows.rowCount() == 0) {
            addNote(QStringLiteral("Nessun dato da stampare."));
            return;
        }
        const size_t first = m_items.size();
        addFields(m_doc.definition.fields, rows, r);
        if (r > 0) breakHere(first);
    }

    void documentUnit(int r) {
        const ReportDefinition& def = m_doc.definition;
        const ReportTable& headers = m_doc.rows;
        if (headers.rowCount() == 0) {
            addNote(QStringLiteral("Nessun dato da stampare."));
            return;
        }
        {
            const size_t first = m_items.size();
            addFields(def.fields, headers, r);
            addSpace(2);
            const ReportTable& lines = m_doc.lines.at(r);
            const QList<QStringList> texts = tableTexts(def.lines.columns, lines, def.lines.priceField);
            const QList<double> sums = sumsOf(lines, def.lines.totals);
            sizeByContent(def.lines.columns, texts, totalTexts(def.lines.columns, def.lines.totals, sums),
                          m_blockBody, m_blockBold, DescriptionShare, false);
            const Heading heading = addColumnHeadings(def.lines.columns);
            for (int l = 0; l < lines.rowCount(); ++l)
                addRow(def.lines.columns, texts.at(l), heading, l % 2 == 1, m_lineHeight, mm(0.9));
            // The totals and the footer stay on the page of the last line.
            const size_t lastLine = m_items.size() - 1;
            if (!sums.isEmpty())
                addTotals(def.lines.columns, def.lines.totals, sums, QStringLiteral("Totale"), heading, true);
            if (!def.footer.isEmpty()) {
                addSpace(2.5);
                addFields(def.footer, headers, r);
            }
            for (size_t i = lastLine; i + 1 < m_items.size(); ++i)
                m_items[i].keepWithNext = true;
            if (r > 0) breakHere(first);
        }
    }

    const ReportDocument& m_doc;
    QPaintDevice& m_device;
    double m_mm;
    QRectF m_page;
    QFont m_body, m_bold, m_small, m_title, m_section;
    QFont m_blockBody, m_blockBold, m_blockTitle; // the labels, values and headings of blocks side by side
    QFont m_titleFont, m_companyFont; // the title and the firm's name, smaller where they are long
    double m_rowHeight = 0;
    double m_lineHeight = 0; // of a document's line: closer than a list's rows, as on a firm's papers
    mutable QHash<std::pair<qint64, int>, QFontMetricsF> m_metrics;
    QList<double> m_columnPoints; // the size of each column of the table being laid out
    QList<double> m_columnWidths; // and its width
    WidthBound m_bodyAdvances{m_body, m_device};
    int m_shortened = 0; // texts that could not be printed whole at a readable size
    std::shared_ptr<const ListSizes> m_listSizes;
    Heading m_listHeading;
    int m_total = 0;                                    // the pages "Pagina n di m" names, 0 while not known
    int m_units = 0;                                    // the parts of the report
    int m_nextUnit = 0;                                 // the next part to make
    int m_ordinal = 0;                                  // the next band's place in the part being made
    ListState m_state;                                  // a list's state after the parts made
    std::deque<Item> m_items;                           // the bands made and not yet let go
    qint64 m_base = 0;                                  // the index of the first of them in the report
    qint64 m_next = 0;                                  // the index of the next band to place
    int m_pageIndex = 0;                                // the pages laid out
    std::deque<std::pair<int, ListState>> m_unitStates; // the state before each part still held
};

} // namespace

ReportRenderer::ReportRenderer(const ReportDocument& document) : m_document(document) {}

HeapKept::HeapKept() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

HeapKept::~HeapKept() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024); // glibc's defaults
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
#endif
}

void ReportRenderer::setUpPage(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(15, 12, 15, 12),
                                     QPageLayout::Millimeter));
}

namespace {

// Lays out every page once, to know how many there are; the builder is left past the last page.
int countPages(PageBuilder& builder) {
    QList<Placed> page;
    while (builder.nextPage(page)) {
    }
    return builder.pagesMade();
}

} // namespace

int ReportRenderer::pageCount(QPagedPaintDevice& device) const {
    PageBuilder builder(m_document, device);
    return countPages(builder);
}

QList<QStringList> ReportRenderer::pageTexts(QPagedPaintDevice& device) const {
    PageBuilder counter(m_document, device);
    PageBuilder builder(m_document, device, counter.listSizes());
    builder.setTotal(countPages(counter));
    QList<QStringList> texts;
    QList<Placed> page;
    for (int p = 0; builder.nextPage(page); ++p)
        texts << builder.texts(page, p);
    return texts;
}

int ReportRenderer::shortenedTexts(QPagedPaintDevice& device) const {
    PageBuilder builder(m_document, device);
    countPages(builder);
    return builder.shortenedTexts();
}

int ReportRenderer::render(QPagedPaintDevice& device) const {
    // The pages are counted first ("Pagina n di m"), then laid out again and painted one by one:
    // only one page's bands are held at a time, whatever the report's length.
    const HeapKept heap;
    PageBuilder counter(m_document, device);
    const int total = countPages(counter);
    PageBuilder pages(m_document, device, counter.listSizes());
    pages.setTotal(total);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(err::PrintFailed, QStringLiteral("Impossibile avviare la stampa"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QList<Placed> page;
    for (int p = 0; pages.nextPage(page); ++p) {
        if (p > 0) device.newPage();
        pages.paint(painter, page, p);
    }
    painter.end();
    return total;
}

struct PagedReport::Private {
    Private(std::shared_ptr<const ReportDocument> doc, QPaintDevice& device)
        : document(std::move(doc)), device(device), layout(*document, device) {}

    std::shared_ptr<const ReportDocument> document;
    QPaintDevice& device;
    PageBuilder layout;                  // goes through the report once, page after page
    std::unique_ptr<PageBuilder> drawer; // lays a page out again from its start to draw it
    QList<PageStart> starts;             // where each page laid out starts
    bool complete = false;
    int drawnTotal = 0; // the number of pages the drawer's last page was drawn with

    PageBuilder& drawerAt(int page) {
        if (!drawer) {
            drawer = std::make_unique<PageBuilder>(*document, device, layout.listSizes());
            drawer->rewind(starts.at(page), page);
        }
        const int total = complete ? int(starts.size()) : 0;
        // Pages drawn in order (printing) go on from where the last one ended; any other page is
        // laid out again from its start.
        if (drawer->pagesMade() != page || total != drawnTotal) drawer->rewind(starts.at(page), page);
        drawer->setTotal(total);
        drawnTotal = total;
        return *drawer;
    }
};

PagedReport::PagedReport(std::shared_ptr<const ReportDocument> document, QPagedPaintDevice& device)
    : d(std::make_unique<Private>(std::move(document), device)) {}

PagedReport::~PagedReport() = default;

bool PagedReport::layOut(int milliseconds, int pages) {
    QElapsedTimer clock;
    clock.start();
    QList<Placed> page;
    PageStart start;
    for (int made = 0; !d->complete;) {
        if (!d->layout.nextPage(page, &start)) {
            d->complete = true;
            break;
        }
        d->starts << start;
        if (milliseconds > 0 && clock.elapsed() >= milliseconds) break;
        if (pages > 0 && ++made >= pages) break;
    }
    return d->complete;
}

bool PagedReport::complete() const {
    return d->complete;
}

bool PagedReport::laidOutFor(const QPaintDevice& device) const {
    const QPaintDevice& mine = d->device;
    return device.width() == mine.width() && device.height() == mine.height() &&
           device.logicalDpiX() == mine.logicalDpiX() && device.logicalDpiY() == mine.logicalDpiY();
}

int PagedReport::pageCount() const {
    return int(d->starts.size());
}

int PagedReport::shortenedTexts() const {
    return d->layout.shortenedTexts();
}

void PagedReport::paintPage(QPainter& painter, int page) {
    if (page < 0 || page >= pageCount()) return;
    PageBuilder& drawer = d->drawerAt(page);
    QList<Placed> placed;
    drawer.nextPage(placed);
    drawer.paint(painter, placed, page);
}

QStringList PagedReport::pageTexts(int page) {
    if (page < 0 || page >= pageCount()) return {};
    PageBuilder& drawer = d->drawerAt(page);
    QList<Placed> placed;
    drawer.nextPage(placed);
    return drawer.texts(placed, page);
}

} // namespace report
