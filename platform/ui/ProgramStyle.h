#pragma once

#include <QHash>
#include <QPalette>
#include <QProxyStyle>

namespace ui {

// The program's style: the style Qt chose for the platform (or the one asked for with -style), with
// the frames of the fields kept. A window of the program shows dozens of fields of a handful of sizes,
// and a field's frame (the base style's rounded, smoothed outline) costs more to draw than the rest
// of the field. Each frame is drawn once by the base style, for its size and everything its look
// depends on (state, direction, colours, pixel ratio, the painter's settings, the kind of field), into
// a transparent picture that is kept and copied at every painting after: the same picture (a colour
// may differ by a unit or two of its 255 where the copy is blended in two steps), drawn once. Only over the
// styles of Qt's own that draw a frame from these alone (Fusion, Windows): a style that animates its
// frames (a focus fading in) is left to draw every frame itself.
// Those styles also keep pictures of their own (a combo box's, a scroll bar's, a spin box's) under the
// identity of the widget's palette, which every field given colours of its own has anew: each window
// opened would add pictures never found again, until the picture cache is full. Such a control is
// drawn with one palette kept for all those of the same colours, so that its pictures are found again.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    // The palette kept for those of the colours of `palette`, its colour group; `palette` itself when
    // it has a brush that is more than a colour.
    QPalette sharedPalette(const QPalette& palette) const;

    bool m_keepsFrames;
    mutable QHash<qint64, QPalette> m_sharedByIdentity; // by the palette's cacheKey()
    mutable QHash<QByteArray, QPalette> m_sharedByColours;
};

// Puts the program's style on the application, over the style it has now.
void installProgramStyle();

} // namespace ui
