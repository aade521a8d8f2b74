#pragma once

namespace products {
// The article windows: product list, article entry, picture viewer, composite articles and the
// markup repricing dialog that the settings window opens by name.
void registerWindows();
} // namespace products
