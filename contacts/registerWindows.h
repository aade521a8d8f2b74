#pragma once

namespace contacts {
// Customer and supplier cards and lists, the address book and the name labels.
void registerWindows();
} // namespace contacts
