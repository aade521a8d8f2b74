#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

namespace report {

// A printed page measured in centimetres from the top-left corner of the printable area, x to the
// right and y downwards, on which texts are placed one by one in a chosen font and size: the
// surface of documents printed field by field at the coordinates of a layout.
class PageSurface {
public:
    virtual ~PageSurface() = default;

    // The font of the following measures and texts; only the family and the size are set.
    virtual void setFont(const QString& family, double points) = 0;
    // The width of a text in the current font, in centimetres, as the device will print it.
    virtual double textWidth(const QString& text) = 0;
    // Prints a text with its top-left corner at (x, y) cm. The document begins with the first text.
    virtual void drawText(double x, double y, const QString& text) = 0;
    virtual void newPage() = 0;
    // Ends the document and hands it over; false when the device refused it.
    virtual bool finish() = 0;
};

// The surface of the report printer: the default printer, or the PDF file of setPrintToFile().
// A PDF file is written whole or not at all: it appears under its name only when finish() succeeds.
class PrinterSurface : public PageSurface {
public:
    // Throws ReportError 20526 when there is no printer.
    explicit PrinterSurface(const QString& documentName);
    ~PrinterSurface() override;

    void setFont(const QString& family, double points) override;
    double textWidth(const QString& text) override;
    void drawText(double x, double y, const QString& text) override;
    void newPage() override;
    bool finish() override;

private:
    bool begin();
    double pixelsPerCm() const;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    QString m_pdfPath;  // the file to produce, empty for a real printer
    QString m_partPath; // where the PDF is written until it is complete
    bool m_failed = false;
};

// A surface that records what is printed, for tests: every text with its page, place, font and
// size. A text is as wide as its characters times charWidth at 10 points, in proportion to the size.
class RecordingSurface : public PageSurface {
public:
    struct Text {
        int page = 1;
        double x = 0;
        double y = 0;
        QString family;
        double points = 0;
        QString text;
        double right = 0; // x + the text's width
    };

    explicit RecordingSurface(double charWidth = 0.2) : m_charWidth(charWidth) {}

    void setFont(const QString& family, double points) override;
    double textWidth(const QString& text) override;
    void drawText(double x, double y, const QString& text) override;
    void newPage() override { ++m_page; }
    bool finish() override {
        m_finished = true;
        return true;
    }

    const QList<Text>& texts() const { return m_texts; }
    int pages() const { return m_page; }
    bool finished() const { return m_finished; }

private:
    double m_charWidth;
    QString m_family;
    double m_points = 0;
    int m_page = 1;
    bool m_finished = false;
    QList<Text> m_texts;
};

} // namespace report
