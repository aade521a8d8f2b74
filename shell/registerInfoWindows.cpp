#include "Registrations.h"

namespace shell {

void registerInfoWindows() {}

} // namespace shell
