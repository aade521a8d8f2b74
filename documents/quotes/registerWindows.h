/*
 * Declares the call that registers the quote window and warms it up.
 */
#pragma once

namespace quotes {
void registerWindows();
}
