/*
 * Loads the update library on first use, keeps the address of its function and calls it with
 * Latin-1 copies of the texts.
 */
#include "shell/UpdateLibrary.h"

#include <QCoreApplication>
#include <QDir>

namespace shell {

QString UpdateLibrary::fileName() {
    return QStringLiteral("libTalmexLU.so");
}

QString UpdateLibrary::defaultPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

UpdateLibrary::UpdateLibrary(const QString& path) : m_library(path) {}

UpdateLibrary::Binding UpdateLibrary::bind() {
    if (m_entry) return Binding::Bound;
    // A failure is not remembered: m_entry stays null, so the next call tries again.
    if (!m_library.isLoaded() && !m_library.load()) return Binding::LibraryMissing;
    m_entry = reinterpret_cast<Entry>(m_library.resolve("TalmexLiveUpdate"));
    return m_entry ? Binding::Bound : Binding::FunctionMissing;
}

std::optional<int> UpdateLibrary::call(const QString& code, const QString& title, const QString& folder) {
    if (bind() != Binding::Bound) return std::nullopt;
    // The named byte arrays keep the three buffers alive until the function returns.
    const QByteArray codeBytes = code.toLatin1();
    const QByteArray titleBytes = title.toLatin1();
    const QByteArray folderBytes = folder.toLatin1();
    return m_entry(codeBytes.constData(), titleBytes.constData(), folderBytes.constData());
}

} // namespace shell
