/*
 * Measures report text on one paint device and decides how it sits in a cell. fit() and setIn()
 * choose between one line, a smaller font and wrapped lines, and return a Fit; bandHeight() takes
 * the tallest of these, and drawFit() paints each one in the font it was measured in. Measuring
 * goes through the font cache in metrics(). Texts shrunk too far or broken inside a word add to
 * one running count, so measuring the same text twice counts it twice.
 */
#include "TextSetter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace report::layout {

// A single letter rules the text out, and at least one digit is needed: "1.200,50 %" is a figure,
// while "5 kg", "-" and the empty text are not.
bool isFigure(QStringView text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter()) return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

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

QFont makeFont(double points, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The device is held by reference and must outlive this object. Members are initialized in the
// order the class declares them, and m_bodyAdvances reads m_fonts.body, so m_fonts must stay
// declared before it. At 254 dots per inch m_mm is 10 device units.
TextSetter::TextSetter(QPaintDevice& device)
    : m_device(device), m_mm(device.logicalDpiY() / 25.4),
      m_page(0, 0, device.width(), device.height()), m_fonts{.body = makeFont(9),
                                                             .bold = makeFont(9, true),
                                                             .small = makeFont(7.5),
                                                             .title = makeFont(15, true),
                                                             .section = makeFont(10, true),
                                                             .blockBody = makeFont(8),
                                                             .blockBold = makeFont(8, true),
                                                             .blockTitle = makeFont(8.5, true)},
      m_bodyAdvances(m_fonts.body, device) {
    m_rowHeight = metrics(m_fonts.body).height() * 1.55;
    m_lineHeight = metrics(m_fonts.blockBody).height() * 1.3;
}

const QFontMetricsF& TextSetter::metrics(const QFont& font) const {
    // The key packs the weight into the low 12 bits, the stretch above them and italic at bit 24.
    // The family is not part of it, so fonts measured here must share one family, as those from
    // makeFont() do.
    const std::pair<qint64, int> key{qRound64(font.pointSizeF() * 1000),
                                     font.weight() | font.stretch() << 12 | int(font.italic()) << 24};
    auto found = m_metrics.constFind(key);
    if (found == m_metrics.constEnd()) found = m_metrics.insert(key, QFontMetricsF(font, &m_device));
    // The reference points into the hash, and a later insertion may move its entries: use it at
    // once rather than keep it across another call.
    return *found;
}

// The 0.01 absorbs rounding, so a text exactly as wide as its place still fits.
bool TextSetter::fitsIn(const QFont& font, const QString& text, double width) const {
    return metrics(font).horizontalAdvance(text) <= width + 0.01;
}

Fit TextSetter::shrunk(const QString& text, double width, const QFont& font) {
    Fit f{font, {text}, 0};
    double size = font.pointSizeF();
    // Each step takes 8% off, and the loop gives up at about 1 point even if the text is still too
    // wide. From 9 points the sizes are 8.28, 7.62, 7.01, 6.45 and 5.93, so the fifth step counts
    // as shortened.
    while (size > 1 && !fitsIn(f.font, text, width)) {
        size *= 0.92;
        f.font.setPointSizeF(size);
    }
    if (size < ReadablePoints) ++m_shortened;
    f.height = metrics(f.font).height();
    return f;
}

// `wordBroken` is only ever set to true, so the caller must start it at false. An empty paragraph
// gives an empty line, which keeps blank lines in the height.
QStringList TextSetter::wrapped(const QString& text, double width, const QFont& font,
                                bool* wordBroken) const {
    QStringList lines;
    // "\r\n" comes first in the pattern so that the pair makes one break, not two.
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
            // Each piece takes at least one character, so the loop ends however narrow the place
            // is, and at least one character is left over. Where four characters fit, "abcdefghij"
            // gives "abcd" and "efgh", while "ij" stays in `line` for the next word to join.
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

// The views point into `text`, which must outlive them.
QList<QStringView> TextSetter::wordsOf(const QString& text) {
    QList<QStringView> words;
    qsizetype start = -1;
    // Runs one step past the last character so that a word ending the text is closed too; the size
    // test comes first and keeps at() in range.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool gap = i == text.size() || text.at(i) == u' ' || text.at(i) == u'\n' || text.at(i) == u'\r';
        if (gap && start >= 0) {
            words << QStringView(text).mid(start, i - start);
            start = -1;
        } else if (!gap && start < 0) {
            start = i;
        }
    }
    return words;
}

double TextSetter::keepWhole(QStringView word, double width, const QFont& font, double size) const {
    QFont f = font;
    f.setPointSizeF(size);
    while (size > ReadablePoints && metrics(f).horizontalAdvance(word.toString()) > width + 0.01) {
        // The last step is clamped to the floor: 7 points goes to 6.44 and then to 6, not 5.92. A
        // size already at or below the floor comes back unchanged.
        size = std::max(size * 0.92, ReadablePoints);
        f.setPointSizeF(size);
    }
    return size;
}

Fit TextSetter::fit(const QString& text, double width, const QFont& font) {
    const double inner = std::max(1.0, width - 2 * cellPad());
    const bool oneLine = !text.contains(u'\n') && !text.contains(u'\r');
    if (oneLine && fitsIn(font, text, inner)) return Fit{font, {text}, metrics(font).height()};
    if (oneLine && isFigure(text)) return shrunk(text, inner, font);
    if (oneLine) {
        QFont smaller = font;
        // Two sizes are tried, since three steps of 0.92 give 0.779, just under 0.78. From 9
        // points these are 8.28 and 7.62.
        for (double size = font.pointSizeF() * 0.92; size >= font.pointSizeF() * 0.78; size *= 0.92) {
            smaller.setPointSizeF(size);
            if (fitsIn(smaller, text, inner)) return Fit{smaller, {text}, metrics(smaller).height()};
        }
    }
    // Wrapping starts again from the full size. The size is carried from word to word, so it ends
    // at what the most demanding word needs.
    double size = font.pointSizeF();
    for (QStringView word : wordsOf(text))
        size = keepWhole(word, inner, font, size);
    QFont wrapping = font;
    wrapping.setPointSizeF(size);
    // setIn() takes the padding off itself, so it gets `width`; passing `inner` would subtract the
    // padding twice.
    return setIn(text, width, wrapping);
}

Fit TextSetter::setIn(const QString& text, double width, const QFont& font) {
    const double inner = std::max(1.0, width - 2 * cellPad());
    const bool oneLine = !text.contains(u'\n') && !text.contains(u'\r');
    if (oneLine && fitsIn(font, text, inner)) return Fit{font, {text}, metrics(font).height()};
    // A figure is written smaller; figures side by side ("01234567890 / 01234567890") run on between
    // them, each whole.
    if (oneLine && isFigure(text) && (!text.contains(u' ') || hasWiderWord(text, inner, font)))
        return shrunk(text, inner, font);
    bool broken = false;
    Fit f{font, wrapped(text, inner, font, &broken), 0};
    // Counted once for the text, however many of its words were broken.
    if (broken) ++m_shortened;
    f.height = metrics(font).height() * f.lines.size();
    return f;
}

bool TextSetter::hasWiderWord(const QString& text, double width, const QFont& font) const {
    for (QStringView word : wordsOf(text))
        if (!fitsIn(font, word.toString(), width)) return true;
    return false;
}

// The cell's padding is not included: a column that must hold this line needs 2 * cellPad() more,
// because fit() and setIn() take that off.
double TextSetter::widestLine(const QString& text, const QFont& font) const {
    // Most texts are one line: measured as they stand, without splitting them.
    if (!text.contains(u'\n') && !text.contains(u'\r')) return metrics(font).horizontalAdvance(text);
    double widest = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r"))))
        widest = std::max(widest, metrics(font).horizontalAdvance(line));
    return widest;
}

// A negative `pad` stands for linesPad(). With no fits the result is `minimum`.
double TextSetter::bandHeight(const QList<Fit>& fits, double minimum, double pad) const {
    double h = minimum;
    for (const Fit& f : fits)
        h = std::max(h, f.height + (pad < 0 ? linesPad() : pad));
    return h;
}

void TextSetter::drawFit(QPainter& painter, const QRectF& cell, const Fit& f, Qt::Alignment align,
                         double oneLine, double pad) const {
    const QRectF inner = cell.adjusted(cellPad(), 0, -cellPad(), 0);
    painter.setFont(f.font);
    const double lineHeight = metrics(f.font).height();
    const double centred = (inner.height() - lineHeight * f.lines.size()) / 2;
    const double top =
        std::max((pad < 0 ? linesPad() : pad) / 2, ((oneLine < 0 ? m_rowHeight : oneLine) - lineHeight) / 2);
    // The smaller offset wins. With a row of 20, lines of 12 and a pad of 4, one line starts at 4
    // in a cell 20 high and also in one 50 high, where centring would give 19. Three lines in a
    // cell 40 high start at 2, so they stay inside it.
    double y = inner.top() + std::min(centred, top);
    for (const QString& line : f.lines) {
        painter.drawText(QRectF(inner.left(), y, inner.width(), lineHeight),
                         int(align | Qt::AlignVCenter | Qt::TextDontClip), line);
        y += lineHeight;
    }
}

QPen TextSetter::pen(const QColor& color, double millimetres) const {
    QPen p(color);
    p.setWidthF(mm(millimetres));
    return p;
}

} // namespace report::layout
