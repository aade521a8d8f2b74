#include "shell/Registrations.h"

namespace tables {

void registerWindows() {}

} // namespace tables
