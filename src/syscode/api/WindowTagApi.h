// What the core's tag loop asks of a window that takes server tags itself while it is open (the
// lobby its chat lines and user lists, the tournament window its tournament): to take one tag.
// Each such window provides one object under its module-qualified name; the loop hands a tag
// only to a window that is open, and only while that window's module is loaded.
#pragma once

#include <map>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class WindowTagApi {
 public:
  virtual ~WindowTagApi() = default;

  /// One tag of a server message, in the order the message holds them ("CHATMSG", "MCUL", …).
  virtual void TakeTag(const std::string& element, const rt::Value& tag) = 0;

  /// The taker of the window of that name ("lobby.Lobby"), or null while its module is not
  /// loaded or provides none.
  static WindowTagApi* Get(const std::string& window);
  /// Set by the window's module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(const std::string& window, WindowTagApi* taker);

 private:
  static inline std::map<std::string, WindowTagApi*, std::less<>> provided_;
};

}  // namespace syscode
