#pragma once

namespace velmora {

// The program builds and drops sheets and payrolls of a few megabytes again and again: the heap
// keeps what is freed for the next one instead of handing it back to the system at every turn
// (each return and fetch costs a page fault a page). Called once at start, before any window.
void keepFreedHeapForReuse();

} // namespace velmora
