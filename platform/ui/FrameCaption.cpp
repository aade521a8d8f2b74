#include "platform/ui/FrameCaption.h"

#include <QFontDatabase>
#include <QGroupBox>

namespace ui {

void setFrameCaptionFont(QGroupBox* frame, double pointSize) {
    const QString family = QStringLiteral("Comic Sans MS");
    // Without the font, a substitute of fontconfig's choosing would look worse than the ordinary one.
    if (!QFontDatabase::families().contains(family)) return;
    // Every property set explicitly, so that the children do not inherit the caption's font.
    QFont ordinary = frame->font();
    ordinary.setFamily(ordinary.family());
    ordinary.setPointSizeF(ordinary.pointSizeF());
    ordinary.setItalic(ordinary.italic());
    ordinary.setWeight(ordinary.weight());
    QFont caption(family);
    caption.setPointSizeF(pointSize);
    frame->setFont(caption);
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setFont(ordinary);
}

} // namespace ui
