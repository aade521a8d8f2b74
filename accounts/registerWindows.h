#pragma once

namespace accounts {
// Payments registers, upcoming due dates, cash book, bank accounts and bills.
void registerWindows();
} // namespace accounts
