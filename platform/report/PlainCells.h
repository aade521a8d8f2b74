#pragma once

// Which cells of a list plainly fit their column, told without making their texts.

#include "ReportDefinition.h"
#include "ReportTable.h"
#include "TextSetter.h"
#include "ValueFormat.h"

#include <QByteArrayView>
#include <array>
#include <cmath>

namespace report::layout {

// Tells, without making its text, that a cell of a list holds nothing wider than `width` at the body's
// size, by the bound of WidthBound: a stored text whose words (or, for a figure, the whole) are plainly
// narrower, or a number whose text in its pattern has too few characters to be wider. Every other
// cell is left to be measured. The figures of a column differ only in their digits: the most
// characters a number's text can have follows from its size and the pattern.
class PlainCells {
public:
    PlainCells(const QList<ColumnDef>& columns, const ReportTable& table, const WidthBound& bound)
        : m_table(table), m_bound(bound) {
        for (int c = 0; c < 256; ++c) {
            const QChar q(c);
            m_chars[c] = {bound.advance(char16_t(c)),
                          quint8((q.isLetter() ? Letter : 0) | (q.isDigit() ? Digit : 0) |
                                 (c == ' ' || c == '\n' || c == '\r' ? Gap : 0))};
        }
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

    // Whether the cell's text, on one line, is plainly no wider than `width` at the body's size: as
    // plainlyFits(), a stored text taken whole rather than word by word.
    bool lineFits(int r, int column, double width) const {
        const Column& k = m_columns.at(column);
        if (k.kind == Kind::Stored && k.index >= 0 && m_table.kind(r, k.index) == ReportTable::Kind::Text)
            return storedTextFits(m_table.utf8(r, k.index), width, true);
        return plainlyFits(r, column, width);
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

    // The decimal digits of n, told by comparing (a division for each digit costs far more, for every
    // cell of a long list).
    static int digits(qlonglong n) {
        static constexpr auto powers = [] {
            std::array<quint64, 19> p{};
            p[0] = 1;
            for (size_t i = 1; i < p.size(); ++i)
                p[i] = p[i - 1] * 10;
            return p;
        }();
        const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
        int count = 1;
        while (count < int(powers.size()) && magnitude >= powers[count])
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
    bool storedTextFits(QByteArrayView utf8, double width, bool wholeLine = false) const {
        const auto* p = reinterpret_cast<const uchar*>(utf8.data());
        const uchar* end = p + utf8.size();
        // Trimmed of what QChar::isSpace() takes for white space in Latin-1.
        const auto ascii = [](uchar c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); };
        const auto twoBytes = [](const uchar* q) { return q[0] == 0xC2 && (q[1] == 0x85 || q[1] == 0xA0); };
        while (p < end && (ascii(*p) || (end - p >= 2 && twoBytes(p))))
            p += ascii(*p) ? 1 : 2;
        while (end > p && (ascii(end[-1]) || (end - p >= 2 && twoBytes(end - 2))))
            end -= ascii(end[-1]) ? 1 : 2;
        // The sums run over the same characters in the same order as WidthBound::widthBound(); a
        // character's advance and kind are read from one table.
        double whole = 0, word = 0;
        quint8 kinds = 0;
        bool newline = false, wordsFit = true;
        while (p < end) {
            char16_t c = *p++;
            if (c >= 0x80) {
                if ((c != 0xC2 && c != 0xC3) || p == end || (*p & 0xC0) != 0x80) return false;
                c = char16_t(((c & 0x1F) << 6) | (*p++ & 0x3F));
            }
            const Char& k = m_chars[c];
            whole += k.advance;
            if (k.kinds & Gap) {
                wordsFit = wordsFit && word * 1.05 <= width;
                word = 0;
                newline = newline || c == u'\n';
            } else {
                word += k.advance;
            }
            kinds |= k.kinds;
        }
        if (wholeLine) return !newline && whole * 1.05 <= width;
        const bool letter = kinds & Letter, digit = kinds & Digit;
        wordsFit = wordsFit && word * 1.05 <= width;
        if (digit && !letter && !newline) return whole * 1.05 <= width; // a figure, as isFigure() tells
        return wordsFit;
    }

    const ReportTable& m_table;
    const WidthBound& m_bound;
    QList<Column> m_columns;
    // Each Latin-1 character's advance (see WidthBound) and what it is.
    enum : quint8 { Letter = 1, Digit = 2, Gap = 4 };
    struct Char {
        double advance;
        quint8 kinds;
    };
    std::array<Char, 256> m_chars{};
};

} // namespace report::layout
