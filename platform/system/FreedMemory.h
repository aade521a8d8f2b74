#pragma once

namespace sys {

// Keeps the memory the program frees for its next use instead of giving it back to the system at
// once: opening a window allocates thousands of small pieces, and memory given back and asked for
// again is handed over by the system a page at a time, each page a trap and a clearing. Memory is
// given back only past a generous margin, and big pieces come from the same reusable store.
void keepFreedMemoryForReuse();

} // namespace sys
