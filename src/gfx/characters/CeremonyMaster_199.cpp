/*
 * Registers the drawing under its symbol name during static initialization.
 */
#include "gfx/characters/CeremonyMaster_199.h"

#include "runtime/module/SymbolClasses.h"

namespace gfx {

static const rt::SymbolClasses::Registration<CeremonyMaster_199> REGISTRATION(CeremonyMaster_199::SYMBOL);

}  // namespace gfx
