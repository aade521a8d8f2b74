#include "platform/ui/ProgramStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {

// A frame bigger than this, in the screen's pixels, is drawn as it comes: copying a big picture,
// empty but for its edges, costs about what drawing it does, and it would fill the picture cache.
constexpr double kMostKeptPixels = 96.0 * 1024.0;
// The most palettes kept for controls' pictures, and palettes known by their identity; past it all are
// forgotten.
constexpr qsizetype kMostSharedPalettes = 256;

template <typename T> void put(QByteArray& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

// Adds to `key` every colour of `palette`, whatever its current group; false if a brush is more than a
// colour (a gradient, a texture: drawn as it comes, since where it lands depends on the place).
bool putEveryColour(QByteArray& key, const QPalette& palette) {
    for (int group = 0; group < int(QPalette::NColorGroups); ++group)
        for (int role = 0; role < int(QPalette::NColorRoles); ++role) {
            const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush) return false;
            put(key, int(brush.style()));
            put(key, brush.color().rgba64());
        }
    return true;
}

// As putEveryColour(), the palette's current group first.
bool putColours(QByteArray& key, const QPalette& palette) {
    put(key, int(palette.currentColorGroup()));
    return putEveryColour(key, palette);
}

// Draws `control` with a copy of `option` of its own kind painted with `palette`; false when the option
// is not of the kind the control takes.
template <typename Option>
bool drawWith(const QProxyStyle& style, QStyle::ComplexControl control, const QStyleOptionComplex* option,
              const QPalette& palette, QPainter* painter, const QWidget* widget) {
    const auto* own = qstyleoption_cast<const Option*>(option);
    if (!own) return false;
    Option copy(*own);
    copy.palette = palette;
    style.QProxyStyle::drawComplexControl(control, &copy, painter, widget);
    return true;
}

// The key of the frame `frame` (drawn as `element` by `base`) painted with `painter` for `widget` at `ratio`
// screen pixels a point, everything its pixels depend on; empty when it is to be drawn as it comes:
// a painter turned, scaled, blending otherwise or translucent, a brush of its own, a ratio that is
// not whole, or a frame too big to keep.
QString frameKey(const QStyle& base, QStyle::PrimitiveElement element, const QStyleOptionFrame& frame,
                 const QPainter& painter, const QWidget* widget, qreal ratio) {
    const QTransform& place = painter.transform();
    if (place.type() > QTransform::TxTranslate || place.dx() != std::floor(place.dx()) ||
        place.dy() != std::floor(place.dy()))
        return {};
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0 ||
        painter.brush().style() != Qt::NoBrush)
        return {};
    if (ratio < 1 || ratio != std::floor(ratio)) return {};
    const QSize size = frame.rect.size();
    if (size.isEmpty() || double(size.width()) * size.height() * ratio * ratio > kMostKeptPixels) return {};

    QByteArray key;
    key.reserve(720);
    put(key, base.metaObject());
    put(key, int(element));
    put(key, size.width());
    put(key, size.height());
    put(key, ratio);
    put(key, frame.state.toInt());
    put(key, int(frame.direction));
    put(key, frame.lineWidth);
    put(key, frame.midLineWidth);
    put(key, frame.features.toInt());
    put(key, int(frame.frameShape));
    put(key, painter.renderHints().toInt());
    const QPen pen = painter.pen();
    put(key, int(pen.style()));
    put(key, pen.widthF());
    put(key, pen.color().rgba64());
    put(key, int(pen.capStyle()));
    put(key, int(pen.joinStyle()));
    put(key, pen.isCosmetic());
    // A style may draw a field apart by its kind or by what holds it (a spin box's, a list's).
    put(key, widget ? widget->metaObject() : nullptr);
    put(key, widget && widget->parentWidget() ? widget->parentWidget()->metaObject() : nullptr);
    if (!putColours(key, frame.palette)) return {};
    return QStringLiteral("ambrevo-kept-frame:") + QString::fromLatin1(key.toBase64());
}

} // namespace

ProgramStyle::ProgramStyle(QStyle* base)
    : QProxyStyle(base),
      m_keepsFrames(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
                    baseStyle()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const auto* frame = m_keepsFrames && element == PE_FrameLineEdit
                            ? qstyleoption_cast<const QStyleOptionFrame*>(option)
                            : nullptr;
    const qreal ratio = painter && painter->device() ? painter->device()->devicePixelRatio() : 1;
    const QString key = frame && painter && painter->isActive()
                            ? frameKey(*baseStyle(), element, *frame, *painter, widget, ratio)
                            : QString();
    if (key.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QPixmap kept;
    if (!QPixmapCache::find(key, &kept)) {
        kept = QPixmap(frame->rect.size() * ratio);
        kept.setDevicePixelRatio(ratio);
        kept.fill(Qt::transparent);
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter drawing(&kept);
        // Drawn with the settings of the painter it is meant for.
        drawing.setRenderHints(drawing.renderHints(), false);
        drawing.setRenderHints(painter->renderHints(), true);
        drawing.setPen(painter->pen());
        QProxyStyle::drawPrimitive(element, &atOrigin, &drawing, widget);
        drawing.end();
        QPixmapCache::insert(key, kept);
    }
    painter->drawPixmap(frame->rect.topLeft(), kept);
}

QPalette ProgramStyle::sharedPalette(const QPalette& palette) const {
    QPalette shared;
    const auto known = m_sharedByIdentity.constFind(palette.cacheKey());
    if (known != m_sharedByIdentity.constEnd()) {
        shared = *known;
    } else {
        QByteArray key;
        key.reserve(720);
        if (!putEveryColour(key, palette)) return palette;
        if (m_sharedByColours.size() >= kMostSharedPalettes) m_sharedByColours.clear();
        if (m_sharedByIdentity.size() >= kMostSharedPalettes) m_sharedByIdentity.clear();
        shared = m_sharedByColours.value(key, palette);
        m_sharedByColours.insert(key, shared);
        m_sharedByIdentity.insert(palette.cacheKey(), shared);
    }
    // The group a palette draws with is not part of its identity.
    shared.setCurrentColorGroup(palette.currentColorGroup());
    return shared;
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    if (m_keepsFrames && option) {
        const QPalette shared = sharedPalette(option->palette);
        if (shared.cacheKey() != option->palette.cacheKey()) {
            bool drawn = false;
            switch (control) {
            case CC_ComboBox:
                drawn = drawWith<QStyleOptionComboBox>(*this, control, option, shared, painter, widget);
                break;
            case CC_ScrollBar:
            case CC_Slider:
                drawn = drawWith<QStyleOptionSlider>(*this, control, option, shared, painter, widget);
                break;
            case CC_SpinBox:
                drawn = drawWith<QStyleOptionSpinBox>(*this, control, option, shared, painter, widget);
                break;
            default:
                break;
            }
            if (drawn) return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void installProgramStyle() {
    QStyle* now = QApplication::style();
    if (dynamic_cast<ProgramStyle*>(now)) return;
    QStyle* base = QStyleFactory::create(now->name());
    if (base) QApplication::setStyle(new ProgramStyle(base));
    // A style of the platform's own that the factory cannot make again is kept as it is.
}

} // namespace ui
