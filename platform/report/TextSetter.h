#pragma once

// How a text is set in its place on a report's page: the fonts of a report and their metrics on the
// device, a text kept on one line and made smaller (a figure), run on over more lines between words,
// or made smaller so that a word stays whole, and how a text so set is painted in its cell.

#include "ReportDefinition.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPen>
#include <QRectF>
#include <QStringList>
#include <array>
#include <limits>

class QPaintDevice;
class QPainter;

namespace report::layout {

inline const QColor HeadingFill(0xD9, 0xD9, 0xD9);
inline const QColor GroupFill(0xEC, 0xEC, 0xEC);
inline const QColor StripeFill(0xF5, 0xF5, 0xF5);
inline const QColor LightRule(0xBF, 0xBF, 0xBF);
inline const QColor Grey(0x55, 0x55, 0x55);

// How a text is set in its cell so that it prints whole: on one line, in a smaller font, or run on
// over several lines.
struct Fit {
    QFont font;
    QStringList lines;
    double height = 0; // of the lines together
};

// The smallest size a text may be shrunk to and still count as printed readably.
inline constexpr double ReadablePoints = 6;
// The smallest size of a document's lines and of its blocks' labels and values: a customer reads it
// without glasses.
inline constexpr double LeastDocumentPoints = 7.5;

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
bool isFigure(QStringView text);

Qt::Alignment alignmentOf(Align a);

QFont makeFont(double points, bool bold = false);

// The fonts of a report: its body, the page header's and those of blocks side by side.
struct ReportFonts {
    QFont body, bold, small, title, section;
    QFont blockBody, blockBold, blockTitle; // the labels, values and headings of blocks side by side
};

// Sets the texts of a report on one device: measures them in the report's fonts, fits them to their
// place, paints them, and counts those that could not be printed whole at a readable size.
class TextSetter {
public:
    explicit TextSetter(QPaintDevice& device);
    TextSetter(const TextSetter&) = delete;
    TextSetter& operator=(const TextSetter&) = delete;

    const ReportFonts& fonts() const { return m_fonts; }
    QPaintDevice& device() const { return m_device; }
    // The page's printable area, in device units.
    const QRectF& page() const { return m_page; }
    double mm(double millimetres) const { return millimetres * m_mm; }
    double cellPad() const { return mm(1.2); }
    double linesPad() const { return mm(1.6); }
    // The height of a list's row, and of a document's line: closer, as on a firm's papers.
    double rowHeight() const { return m_rowHeight; }
    double lineHeight() const { return m_lineHeight; }
    // The most rows of a list a page can hold: no band of a list is lower than its row.
    int rowsAPageHolds() const { return int(m_page.height() / m_rowHeight) + 1; }
    // A bound on the width of a word at the body's size (see WidthBound).
    const WidthBound& bodyAdvances() const { return m_bodyAdvances; }
    // The texts that could not be printed whole at a readable size, so far.
    int shortened() const { return m_shortened; }
    void countShortened() { ++m_shortened; }
    void setShortened(int count) { m_shortened = count; }

    // The metrics of a font on the device, kept for each size and weight: a report measures its texts
    // in a handful of fonts, and making a font's metrics anew for each text costs more than measuring.
    const QFontMetricsF& metrics(const QFont& font) const;

    bool fitsIn(const QFont& font, const QString& text, double width) const;

    // The text on one line, in the font made smaller until it is no wider than `width`. Used where a
    // text must stay on one line: figures and the page header. A text shrunk below the readable size
    // counts as shortened.
    Fit shrunk(const QString& text, double width, const QFont& font);

    // The lines of a text no wider than `width`, broken between words; a word wider than the width
    // is broken where it reaches the edge, and `wordBroken` says so. Nothing of the text is left out.
    QStringList wrapped(const QString& text, double width, const QFont& font,
                        bool* wordBroken = nullptr) const;

    // The words of a text: its runs of characters between blanks and line breaks, where it may wrap.
    static QList<QStringView> wordsOf(const QString& text);

    // `size` made smaller, by the steps that shrink a figure, until `word` in `font` at that size is no
    // wider than `width`, but never below the readable size: a word that does not fit even there is
    // left to be broken.
    double keepWhole(QStringView word, double width, const QFont& font, double size) const;

    // How a text is set in a cell `width` wide. A figure (number, amount, date) is never broken: it
    // is written smaller until the cell holds it. Other text a little too wide is written a little
    // smaller; longer text runs on over as many lines as it needs, broken between words, and its band
    // grows to hold them. A word wider than the cell makes the whole text smaller, down to the readable
    // size; only a word too wide even there is broken, and counts as shortened.
    Fit fit(const QString& text, double width, const QFont& font);

    // How a text is set in its size `font` in a place `width` wide (a table's cell, a block's line, a
    // label's line): on one line where it fits, else run on over more lines, broken between words; a
    // figure that does not fit is written smaller on its own (figures side by side run on between
    // them where each fits), a word the place does not hold is broken (both counted).
    Fit setIn(const QString& text, double width, const QFont& font);

    // Whether a word of `text` in `font` is wider than `width`.
    bool hasWiderWord(const QString& text, double width, const QFont& font) const;

    // The widest line of a text in `font`.
    double widestLine(const QString& text, const QFont& font) const;

    // The height a band needs for the cells set in it, at least `minimum`; `pad` is the room above
    // and below their lines (linesPad() where it is not given).
    double bandHeight(const QList<Fit>& fits, double minimum, double pad = -1) const;

    // Paints a text set by fit(): centred on the cell's height in a band of one line (`oneLine` high,
    // a list's row where it is not given), at the top of a band that another cell's lines made taller
    // (`pad` below its top), so that a label stands beside its value's first line.
    void drawFit(QPainter& painter, const QRectF& cell, const Fit& f, Qt::Alignment align,
                 double oneLine = -1, double pad = -1) const;

    QPen pen(const QColor& color, double millimetres) const;

private:
    QPaintDevice& m_device;
    double m_mm;
    QRectF m_page;
    ReportFonts m_fonts;
    double m_rowHeight = 0;
    double m_lineHeight = 0;
    mutable QHash<std::pair<qint64, int>, QFontMetricsF> m_metrics;
    WidthBound m_bodyAdvances;
    int m_shortened = 0;
};

} // namespace report::layout
