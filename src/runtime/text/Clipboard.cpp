#include "runtime/text/Clipboard.h"

namespace rt {

namespace {
/// The clipboard used until the window installs the desktop's: it lives inside the program.
class LocalClipboard final : public Clipboard {
 public:
  std::string Get() override { return text_; }
  void Set(const std::string& utf8) override { text_ = utf8; }

 private:
  std::string text_;
};

LocalClipboard& Local() {
  static LocalClipboard local;
  return local;
}

Clipboard* installed = nullptr;
}  // namespace

Clipboard& Clipboard::Current() { return installed ? *installed : Local(); }

void Clipboard::Install(Clipboard* clipboard) { installed = clipboard; }

}  // namespace rt
