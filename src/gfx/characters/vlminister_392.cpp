/*
 * Registers the minister's drawing class under its symbol during static initialisation.
 */
#include "gfx/characters/vlminister_392.h"

#include "runtime/module/SymbolClasses.h"

namespace gfx {

static const rt::SymbolClasses::Registration<vlminister_392> REGISTRATION(vlminister_392::SYMBOL);

}  // namespace gfx
