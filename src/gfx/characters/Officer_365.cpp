/*
 * Registers the officer's drawing class under its symbol during static initialisation.
 */
#include "gfx/characters/Officer_365.h"

#include "runtime/module/SymbolClasses.h"

namespace gfx {

static const rt::SymbolClasses::Registration<Officer_365> REGISTRATION(Officer_365::SYMBOL);

}  // namespace gfx
