/*
 * Moves the process into a temporary folder and back again, closing every database connection
 * before each change of the working folder.
 */
#include "Scratch.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Scratch::Scratch() : m_previous(QDir::currentPath()) {
    db::Database::closeAll();
    QDir::setCurrent(m_dir.path());
}

Scratch::~Scratch() {
    db::Database::closeAll();
    QDir::setCurrent(m_previous);
}

QString Scratch::resourcesFolder() {
    const QByteArray env = qgetenv("AMBREVO_RESOURCES");
    return env.isEmpty() ? QStringLiteral(AMBREVO_SOURCE_DIR "/resources") : QString::fromLocal8Bit(env);
}

void Scratch::copyResource(const QString& relativePath) const {
    const QString source = resourcesFolder() + u'/' + relativePath;
    const QString target = m_dir.filePath(QFileInfo(relativePath).fileName());
    // QFile::copy does not overwrite, so a copy left by an earlier call is removed first.
    QFile::remove(target);
    QFile::copy(source, target);
}
