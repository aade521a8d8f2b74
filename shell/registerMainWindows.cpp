#include "Registrations.h"

namespace shell {

void registerMainWindows() {}

} // namespace shell
