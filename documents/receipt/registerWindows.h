/*
 * Declares the call that registers the receipt window and warms it up.
 */
#pragma once

namespace receipt {
void registerWindows();
}
