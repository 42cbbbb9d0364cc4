/*
 * Copies a skin's colour table into a map on Init and answers lookups from that map, so a variable
 * read before Init is absent.
 */
#include "syscode/modules/SkinRoot.h"

#include "syscode/modules/Modules.h"

namespace syscode {

void SkinRoot::Init() {
  for (const auto& [name, colour] : table_) variables_[name] = colour;
}

rt::Value SkinRoot::Get(const std::string& name) const {
  const auto found = variables_.find(name);
  return found == variables_.end() ? rt::Value() : rt::Value(static_cast<int64_t>(found->second));
}

rt::Value SkinRoot::ModuleVariable(const std::string& module, const std::string& name) {
  if (!Modules::Loaded(module)) return {};
  // The cast gives null for a root of another class, which then reads as absent.
  const auto* root = dynamic_cast<const SkinRoot*>(Modules::GetModuleMC(module).get());
  return root ? root->Get(name) : rt::Value();
}

}  // namespace syscode
