/*
 * Registers the panel's class by name, so that layouts can create it.
 */
#include "uibase/army/StatInfo.h"

#include "runtime/module/SymbolClasses.h"

namespace uibase {

namespace {
const rt::SymbolClasses::Registration<StatInfo> STATINFO("uibase.StatInfo");
}

StatInfo::~StatInfo() = default;

}  // namespace uibase
