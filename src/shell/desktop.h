#pragma once
#include "common/desktop.h"

namespace velmora::shell {

// The desktop opener lives with the shared helpers, so the exports of every subsystem use it.
using velmora::openWithDesktop;
using velmora::setDesktopOpener;

} // namespace velmora::shell
