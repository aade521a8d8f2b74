/*
 * Declares the single call that registers the order windows.
 */
#pragma once

namespace orders {
void registerWindows();
}
