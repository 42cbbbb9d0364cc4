/*
 * Registers the root clip under its symbol during static initialisation, then logs one line on
 * construction and one on Init.
 */
#include "comptest/Comptest.h"

#include "runtime/module/SymbolClasses.h"
#include "syscode/util/Util.h"

namespace comptest {

namespace {
const rt::SymbolClasses::Registration<Comptest> REGISTRATION(Comptest::SYMBOL);
}  // namespace

Comptest::Comptest() { syscode::Util::DebugConsole("comptest constructor"); }

void Comptest::Init() { syscode::Util::DebugConsole("Comptest init..."); }

}  // namespace comptest
