/*
 * Declares the registration of the delivery note window with ui::Windows.
 */
#pragma once

namespace ddt {
void registerWindows();
}
