// The avatar builder over the tests' own small avatar module (two sexes, two and three head
// shapes, a few parts of every kind), on the window manager's fixture and the virtual clock.
#pragma once

#include <string>

#include "../windows/WinFixture.h"
#include "runtime/display/Clip.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/modules/ClassSpace.h"

namespace syscode {

class AvatarFixture : public WinFixture {
 protected:
  AvatarFixture() {
    library.LoadFile(std::string(AVATAR_FIXTURES) + "/avatars.vmod", AvatarFactory::MODULE);
    ClassSpace::Install(&library, &loader);
    Modules::SetModuleSwf(AvatarFactory::MODULE, rt::Make<rt::Clip>());
    AvatarFactory::Reset();
    AvatarFactory::Init();
  }
  ~AvatarFixture() override {
    AvatarFactory::Reset();
    ClassSpace::Install(nullptr, nullptr);
  }

  /// The HEAD group of an avatar clip.
  static std::shared_ptr<rt::Clip> Head(const rt::Clip& avatar) { return avatar.Child<rt::Clip>("HEAD"); }
  /// The placed part of that child name in an avatar clip, or null.
  static std::shared_ptr<rt::Clip> Placed(const rt::Clip& avatar, const std::string& symbol) {
    for (const auto& child : Head(avatar)->Children())
      if (child->SymbolName() == "avatars." + symbol) return std::dynamic_pointer_cast<rt::Clip>(child);
    return nullptr;
  }
};

}  // namespace syscode
