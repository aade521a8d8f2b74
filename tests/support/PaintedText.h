#pragma once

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
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        texts << item.text();
        points << item.font().pointSizeF();
    }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
    QList<double> points; // the size each text is painted in
};

class PaintedText : public QPdfWriter {
public:
    explicit PaintedText(const QString& file) : QPdfWriter(file) {}
    QStringList texts() const { return m_engine.texts; }
    QList<double> points() const { return m_engine.points; }

protected:
    QPaintEngine* paintEngine() const override { return &m_engine; }

private:
    mutable PaintedTextEngine m_engine;
};
