#pragma once

#include <QLibrary>
#include <QString>
#include <optional>

namespace shell {

// The update service's shared library, named in the program, not linked: it is loaded by file name
// and its function TalmexLiveUpdate is looked up the first time it is needed; later calls reuse the
// bound function.
class UpdateLibrary {
public:
    // int TalmexLiveUpdate(const char* code, const char* title, const char* folder)
    using Entry = int (*)(const char*, const char*, const char*);
    enum class Binding { Bound, LibraryMissing, FunctionMissing };

    static QString fileName();    // "libTalmexLU.so"
    static QString defaultPath(); // the program's folder and fileName()

    explicit UpdateLibrary(const QString& path);
    QString path() const { return m_library.fileName(); }

    Binding bind();
    // Calls the service with single-byte (Latin-1) copies of the three texts and returns its answer;
    // nothing when the library or its function cannot be bound.
    std::optional<int> call(const QString& code, const QString& title, const QString& folder);

private:
    QLibrary m_library;
    Entry m_entry = nullptr;
};

} // namespace shell
