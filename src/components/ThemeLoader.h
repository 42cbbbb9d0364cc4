// Shows any named graphic of any loaded module, fitted into the box; the placeholder graphic
// when the class is missing.
#pragma once

#include <string>

#include "components/GraphicComponent.h"

namespace components {

class ThemeLoader : public GraphicComponent {
 public:
  const std::string& gfxmodule() const { return gfxmodule_; }
  void SetGfxModule(const std::string& module);
  const std::string& gfx() const { return gfx_; }
  void SetGfx(const std::string& className);
  const std::string& theme() const { return theme_; }
  void SetTheme(const std::string& theme);
  /// Replaces the graphic by the one the parameters name.
  void GetMCById();

 protected:
  void Setup() override;

 private:
  std::string gfxmodule_;
  std::string gfx_;
  std::string theme_;
};

}  // namespace components
