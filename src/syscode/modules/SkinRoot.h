// The root clip of a skin module: besides the replacement symbols that screens swap in by
// class name, a skin carries colour variables, set when its root shows its first frame, which
// screens read by name to colour their texts. Each skin module registers this class for its
// root symbol with its own table; the map skin has none.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"

namespace syscode {

class SkinRoot : public rt::SymbolClip {
 public:
  /// A colour variable: its name and an RGB colour.
  using Variable = std::pair<const char*, uint32_t>;

  explicit SkinRoot(std::vector<Variable> table = {}) : table_(std::move(table)) {}

  /// Sets every variable of the table: the root's first frame is shown.
  void Init() override;

  /// The value of a variable, or absent when the skin does not set it.
  rt::Value Get(const std::string& name) const;
  const std::map<std::string, uint32_t, std::less<>>& Variables() const { return variables_; }

  /// The variable of that name on the root clip of a loaded skin module; absent while the
  /// module is not loaded, is no skin, or does not set it.
  static rt::Value ModuleVariable(const std::string& module, const std::string& name);

 private:
  std::vector<Variable> table_;
  std::map<std::string, uint32_t, std::less<>> variables_;
};

}  // namespace syscode
