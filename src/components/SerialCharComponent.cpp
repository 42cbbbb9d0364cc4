#include "components/SerialCharComponent.h"

#include "runtime/module/SymbolClasses.h"

namespace components {

namespace {}

// Its figures keep their own animations between drawings: they are stopped once, when made.
SerialCharComponent::SerialCharComponent()
    : CharacterComponent("serialboosterchars", "SerialBoosterChars", "SERIAL1", false) {}

}  // namespace components
