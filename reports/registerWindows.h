#pragma once

namespace reports {
// Statistics with charts, document lists and the purge of old records.
void registerWindows();
} // namespace reports
