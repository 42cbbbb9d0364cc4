/*
 * Creates the host on first use; Reset restores every default in that same object.
 */
#include "syscode/displayutil/DisplayUtilHost.h"

namespace syscode {

DisplayUtilHost& DisplayUtilHost::Current() {
  static DisplayUtilHost host;
  return host;
}

void DisplayUtilHost::Reset() { Current() = DisplayUtilHost{}; }

}  // namespace syscode
