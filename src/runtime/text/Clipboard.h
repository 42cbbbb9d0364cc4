// The clipboard that text fields copy to and paste from. Until the window installs the desktop's,
// one inside the program serves.
#pragma once

#include <string>

namespace rt {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string Get() = 0;
  virtual void Set(const std::string& utf8) = 0;
  /// The clipboard in use: by default one inside the program.
  static Clipboard& Current();
  /// Installs a clipboard (not owned; null goes back to the one inside the program).
  static void Install(Clipboard* clipboard);
};

}  // namespace rt
