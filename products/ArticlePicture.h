#pragma once

#include <QImage>
#include <QString>

namespace products {

// An article's picture file (bitmap, JPEG or GIF) read by its stored path.
struct ArticlePicture {
    enum class Failure { None, PathNotFound, FileNotFound, Unreadable };
    QImage image;
    Failure failure = Failure::None;
};

ArticlePicture loadArticlePicture(const QString& path);

// The refusal for a missing folder or file; an unreadable file or a picture that is no picture
// shows nothing.
void reportPictureFailure(ArticlePicture::Failure failure);

} // namespace products
