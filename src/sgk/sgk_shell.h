#pragma once

namespace velmora::sgk {

// Adds the SGK web window to the start-up windows and the handlers of every hook that opens
// one of its pages; supplies the return flag to the personnel card's documents.
void registerSgkWindow();

} // namespace velmora::sgk
