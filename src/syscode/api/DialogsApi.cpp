/*
 * Hands out the provided dialogs only while the base UI's module is loaded.
 */
#include "syscode/api/DialogsApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

namespace {
constexpr const char* BASE_UI_MODULE = "uibase";
}  // namespace

DialogsApi* DialogsApi::Get() { return provided_ && Modules::Loaded(BASE_UI_MODULE) ? provided_ : nullptr; }

}  // namespace syscode
