// A full-body figure with the avatar's head on its neck: a male or female body for a built-in
// avatar, a plain figure for users without one. Part of the kit for screens that want it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"

namespace syscode {

class AvatarMov;

class AvatarBodyMov : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.AvatarBodyMov";
  static constexpr const char* BODY_MODULE = "avatarbody";
  static constexpr const char* BODY_CLASS = "avatarbody.AvatarBody";
  static constexpr int MALE_FRAME = 1;
  static constexpr int FEMALE_FRAME = 2;
  /// The figure of users without a built-in avatar.
  static constexpr int PLAIN_FRAME = 3;

  using ReadyCallback = std::function<void()>;

  /// Shows that user; only a built-in avatar calls `ready`. The id shown changes nothing.
  void ShowUID(const rt::Value& id, const ReadyCallback& ready = {});
  void ShowInternal(const std::string& uid, const std::string& definition, const ReadyCallback& ready = {});
  void Clear();

  const std::shared_ptr<rt::Clip>& body() const { return body_; }
  /// The avatar clip on the neck, or null.
  const std::shared_ptr<rt::Clip>& head() const { return head_; }
  const std::string& uid() const { return uid_; }

  void Init() override;

 private:
  void ShowBody(int frame);

  std::shared_ptr<rt::Clip> body_;
  std::shared_ptr<rt::Clip> head_;
  /// The clip that built the head and keeps its animation's members.
  std::shared_ptr<AvatarMov> builder_;
  std::string uid_;
};

}  // namespace syscode
