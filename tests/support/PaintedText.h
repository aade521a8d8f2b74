#pragma once

#include <QLineF>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QStringList>

// What a report paints, text by text: a PDF writer whose painting goes to a recorder instead.
class PaintedTextEngine : public QPaintEngine {
public:
    PaintedTextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        texts << item.text();
        points << item.font().pointSizeF();
        spans << QLineF(at.x(), at.y(), at.x() + item.width(), at.y());
    }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
    QList<double> points; // the size each text is painted in
    QList<QLineF> spans;  // where each is painted: its baseline, from its left to its right end
};

class PaintedText : public QPdfWriter {
public:
    explicit PaintedText(const QString& file) : QPdfWriter(file) {}
    QStringList texts() const { return m_engine.texts; }
    QList<double> points() const { return m_engine.points; }
    QList<QLineF> spans() const { return m_engine.spans; }

protected:
    QPaintEngine* paintEngine() const override { return &m_engine; }

private:
    mutable PaintedTextEngine m_engine;
};
