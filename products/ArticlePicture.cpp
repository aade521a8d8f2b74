/*
 * Turns a stored path into an image or one reason for its absence, and separately turns that
 * reason into a message, so loading shows nothing itself.
 */
#include "products/ArticlePicture.h"

#include "platform/ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace products {

ArticlePicture loadArticlePicture(const QString& path) {
    ArticlePicture picture;
    const QFileInfo file(path);
    // Tested before the file, since a file in a missing folder is missing too and would be
    // reported as FileNotFound.
    if (!file.dir().exists()) {
        picture.failure = ArticlePicture::Failure::PathNotFound;
        return picture;
    }
    // A path naming a folder passes this test and ends as Unreadable.
    if (!file.exists()) {
        picture.failure = ArticlePicture::Failure::FileNotFound;
        return picture;
    }
    QImageReader reader(path);
    // A JPEG named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    picture.image = reader.read();
    if (picture.image.isNull()) picture.failure = ArticlePicture::Failure::Unreadable;
    return picture;
}

void reportPictureFailure(ArticlePicture::Failure failure) {
    switch (failure) {
    case ArticlePicture::Failure::PathNotFound:
        ui::Messages::refuse(QStringLiteral("Il percorso specificato è errato !"));
        break;
    case ArticlePicture::Failure::FileNotFound:
        ui::Messages::refuse(QStringLiteral("Il File specificato è errato o mancante !"));
        break;
    // Listed without a default, so compilers can warn about an unhandled new Failure.
    case ArticlePicture::Failure::None:
    case ArticlePicture::Failure::Unreadable:
        break;
    }
}

} // namespace products
