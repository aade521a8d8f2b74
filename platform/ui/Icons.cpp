/*
 * Finds the picture for a name and keeps it for the rest of the run. icon() looks in its cache
 * first and calls makeIcon on a miss, which tries the program's resource, then a drawn picture
 * where the theme has no print icon, then the theme, then the style. chooseIconTheme belongs
 * before the first icon() call, because a picture already cached is not chosen again when the
 * theme changes.
 */
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace ui {

namespace {

struct StandardPicture {
    const char* themeName; // the freedesktop name, preferred where the desktop has a theme
    QStyle::StandardPixmap fallback;
};

const QHash<QString, StandardPicture>& standardPictures() {
    static const QHash<QString, StandardPicture> pictures{
        {QStringLiteral("new"), {"document-new", QStyle::SP_FileIcon}},
        {QStringLiteral("save"), {"document-save", QStyle::SP_DialogSaveButton}},
        {QStringLiteral("delete"), {"edit-delete", QStyle::SP_TrashIcon}},
        {QStringLiteral("trash"), {"edit-delete", QStyle::SP_TrashIcon}},
        {QStringLiteral("find"), {"edit-find", QStyle::SP_FileDialogContentsView}},
        {QStringLiteral("previous"), {"go-previous", QStyle::SP_ArrowLeft}},
        {QStringLiteral("next"), {"go-next", QStyle::SP_ArrowRight}},
        {QStringLiteral("first"), {"go-first", QStyle::SP_MediaSkipBackward}},
        {QStringLiteral("last"), {"go-last", QStyle::SP_MediaSkipForward}},
        {QStringLiteral("preview"), {"document-print-preview", QStyle::SP_FileDialogDetailedView}},
        {QStringLiteral("print"), {"document-print", QStyle::SP_DialogApplyButton}},
        {QStringLiteral("exit"), {"application-exit", QStyle::SP_DialogCloseButton}},
        {QStringLiteral("ok"), {"dialog-ok", QStyle::SP_DialogOkButton}},
        {QStringLiteral("cancel"), {"dialog-cancel", QStyle::SP_DialogCancelButton}},
        {QStringLiteral("open"), {"document-open", QStyle::SP_DialogOpenButton}},
        {QStringLiteral("refresh"), {"view-refresh", QStyle::SP_BrowserReload}},
        {QStringLiteral("help"), {"help-contents", QStyle::SP_DialogHelpButton}},
        {QStringLiteral("up"), {"go-up", QStyle::SP_ArrowUp}},
        {QStringLiteral("down"), {"go-down", QStyle::SP_ArrowDown}},
        {QStringLiteral("calendar"), {"x-office-calendar", QStyle::SP_FileDialogDetailedView}},
    };
    return pictures;
}

// Pictures the standard style lacks, drawn at 32 x 32 so toolbars show what each button does.
QIcon drawnIcon(const QString& name) {
    QPixmap pm(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is painted on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(60, 60, 60), 1.5);
    if (name == QLatin1String("print")) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10)); // paper going in
        p.setBrush(QColor(150, 155, 165));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2); // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 20, 16, 9)); // printed sheet
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
        p.drawLine(QPointF(11, 26), QPointF(19, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 170, 60));
        p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
    } else if (name == QLatin1String("preview")) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 3, 18, 24));
        p.setPen(QPen(QColor(120, 120, 120), 1));
        // Four lines of text, at y = 8, 12, 16 and 20, inside the sheet that ends at 27.
        for (int y = 8; y <= 20; y += 4)
            p.drawLine(QPointF(7, y), QPointF(19, y));
        // The handle is painted before the lens and starts at 23,23, about where the rim of the
        // circle round 19,19 with radius 6 crosses the diagonal, so the lens covers the joint.
        p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(23, 23), QPointF(29, 29));
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(QColor(200, 225, 255, 200));
        p.drawEllipse(QPointF(19, 19), 6, 6);
    } else if (name == QLatin1String("exit")) {
        p.setPen(outline);
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(QRectF(5, 3, 14, 26)); // door
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(8, 6, 8, 20));
        p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(14, 16), QPointF(28, 16));
        QPainterPath head;
        head.moveTo(23, 11);
        head.lineTo(28, 16);
        head.lineTo(23, 21);
        // drawPath fills even an open path as if it were closed, so without this the arrow head
        // would become a triangle in the grey of the door.
        p.setBrush(Qt::NoBrush);
        p.drawPath(head);
    } else if (name == QLatin1String("calendar")) {
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(4, 6, 24, 22), 2, 2); // the sheet
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(4, 6, 24, 6)); // the month band
        p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 3), QPointF(10, 8)); // the rings
        p.drawLine(QPointF(22, 3), QPointF(22, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        // Columns start at x = 7, 12, 17 and 22 and rows at y = 15, 19 and 23. The last square
        // ends at 25,25.5, inside the sheet, whose edges are at 28.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(7 + col * 5, 15 + row * 4, 3, 2.5)); // the days
    } else {
        return {};
    }
    // Painting has to finish before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

QIcon makeIcon(const QString& name) {
    const QString resource = QStringLiteral(":/icons/%1.png").arg(name);
    // The resource is looked up with the name exactly as given, while the later steps use it in
    // lower case.
    if (QFile::exists(resource)) return QIcon(resource);
    // One print icon stands for the whole theme: if it is missing, the drawn pictures are
    // preferred. drawnIcon knows only print, preview, exit and calendar, and its null icon for
    // another name lets the search go on to the table.
    if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(QStringLiteral("document-print")))
        if (const QIcon drawn = drawnIcon(name.toLower()); !drawn.isNull()) return drawn;
    const auto it = standardPictures().constFind(name.toLower());
    if (it == standardPictures().constEnd()) return {};
    // For "trash" this asks the theme for "edit-delete" and falls back to SP_TrashIcon. The lambda
    // may capture the iterator by reference because themeIconOr calls it before returning and does
    // not keep it.
    return themeIconOr(QString::fromLatin1(it->themeName),
                       [&] { return QApplication::style()->standardIcon(it->fallback); });
}

} // namespace

void chooseIconTheme() {
    const QString adwaita = QStringLiteral("Adwaita");
    QIcon::setFallbackThemeName(adwaita);
    const QString desktop = QIcon::themeName();
    // Any other theme the desktop names is left in force, with Adwaita only filling its gaps.
    if (desktop.isEmpty() || desktop == QLatin1String("hicolor")) QIcon::setThemeName(adwaita);
}

QIcon themeIconOr(const QString& themeName, const std::function<QIcon()>& fallback) {
    // As QIcon::fromTheme(name, fallback), but the fallback is made only when the theme lacks the
    // picture: a standard picture of the style decodes every size of it at once.
    QIcon themed = QIcon::fromTheme(themeName);
    // An icon that reports no sizes counts as missing too, even if it is not null.
    if (!themed.isNull() && !themed.availableSizes().isEmpty()) return themed;
    return fallback();
}

QStringList standardPictureNames() {
    // The keys of a hash come in no fixed order, so callers cannot rely on one.
    return standardPictures().keys();
}

QIcon icon(const QString& name) {
    // Each picture is made once: every window's toolbar asks for the same few, and making one reads
    // files of the theme or the style. The pictures of a run do not change; they are kept until the
    // process ends (never destroyed after the application object).
    static auto* const made = new QHash<QString, QIcon>;
    // The key is the name as given, so "Print" and "print" are two entries.
    const auto it = made->constFind(name);
    if (it != made->constEnd()) return *it;
    // An empty icon is stored as well, so an unknown name is searched for only once.
    return *made->insert(name, makeIcon(name));
}

} // namespace ui
