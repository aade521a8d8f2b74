/*
 * Fills a window edge to edge with a text browser and loads the first help page found on disk; the
 * search runs once per window, in the constructor, and an empty result leaves the browser blank.
 */
#include "GuidaInLinea.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

GuidaInLinea::GuidaInLinea(QWidget* parent) : QWidget(parent), m_text(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Guida in linea"));
    m_text->setObjectName(QStringLiteral("testo"));
    m_text->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    if (const QString file = helpFile(); !file.isEmpty()) m_text->setSource(QUrl::fromLocalFile(file));
    resize(720, 560);
}

QString GuidaInLinea::helpFile() {
    QStringList folders{QDir::currentPath(), QDir::current().filePath(QStringLiteral("help"))};
    // The order of the list is the priority: a folder named by the environment variable is tried
    // before the program's own folder, and the first regular file found ends the search.
    if (const QString resources = qEnvironmentVariable("AMBREVO_RESOURCES"); !resources.isEmpty())
        folders << QDir(resources).filePath(QStringLiteral("help"));
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(kFileName));
        if (candidate.isFile()) return candidate.absoluteFilePath();
    }
    return {};
}

} // namespace shell
