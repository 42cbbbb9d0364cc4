// The emulator writes each element of its answers with the writer it shares with the stand-in:
// the name, then the attributes in the order they are added, texts escaped exactly once.
#pragma once

#include "matchtags/Element.h"

namespace syscode {

using RuzaTag = matchtags::Element;

}  // namespace syscode
