// The two functions the update library exports; nothing else of it is visible to its callers.
#include "update/library/Launcher.h"

#include <cstdint>

namespace {

QByteArray copyOf(const char* text) {
    return text ? QByteArray(text) : QByteArray();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t
TalmexLiveUpdateEx(int32_t /*reserved*/, int32_t showMessages, const char* code, const char* title,
                   const char* path) {
    return liveupdate::launchUpdater((showMessages & 0xFF) != 0, copyOf(code), copyOf(title), copyOf(path),
                                     liveupdate::realSystem());
}

extern "C" __attribute__((visibility("default"))) int32_t
TalmexLiveUpdate(const char* code, const char* title, const char* path) {
    return TalmexLiveUpdateEx(0, 1, code, title, path);
}
