#include "Registrations.h"

namespace shell {

void registerSettingsWindows() {}

} // namespace shell
