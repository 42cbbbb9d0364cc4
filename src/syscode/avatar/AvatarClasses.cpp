/*
 * Ties each avatar class to the symbol name that layouts use. Each entry is a maker rather than an
 * instance, so every placement gets a clip of its own.
 */
#include "syscode/avatar/AvatarClasses.h"

#include "runtime/module/SymbolClasses.h"
#include "syscode/avatar/AvatarAnimMov.h"
#include "syscode/avatar/AvatarBodyMov.h"
#include "syscode/avatar/AvatarMov.h"

namespace syscode {

void RegisterAvatarClasses() {
  rt::SymbolClasses::Register(AvatarMov::SYMBOL, [] { return std::make_shared<AvatarMov>(); });
  rt::SymbolClasses::Register(AvatarAnimMov::SYMBOL, [] { return std::make_shared<AvatarAnimMov>(); });
  rt::SymbolClasses::Register(AvatarBodyMov::SYMBOL, [] { return std::make_shared<AvatarBodyMov>(); });
}

}  // namespace syscode
