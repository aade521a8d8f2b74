#include "platform/ui/Icons.h"

#include <QApplication>
#include <QFile>
#include <QHash>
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
    };
    return pictures;
}

} // namespace

QIcon icon(const QString& name) {
    const QString resource = QStringLiteral(":/icons/%1.png").arg(name);
    if (QFile::exists(resource)) return QIcon(resource);
    const auto it = standardPictures().constFind(name.toLower());
    if (it == standardPictures().constEnd()) return {};
    return QIcon::fromTheme(QString::fromLatin1(it->themeName),
                            QApplication::style()->standardIcon(it->fallback));
}

} // namespace ui
