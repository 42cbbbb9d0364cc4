// The shapes of the bar's items that the collection produces, and the bar's presence: every
// producer adds its item only while the bar exists.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/api/Notification.h"

namespace syscode {

class NotificationItems {
 public:
  NotificationItems() = delete;

  static constexpr const char* GREEN = "0x00FF00";
  static constexpr const char* RED = "0xFF0000";

  static bool BarExists();
  /// An item with its picture, badge and translated text.
  static Notification Make(const std::string& name, const std::string& icon, const std::string& icontype,
                           const std::string& smallicon, const std::string& color, bool blink,
                           const std::string& textid, std::function<void()> callback);
  /// Adds the item while the bar exists; true when it was added.
  static bool Add(const Notification& item);
  /// The unread-mail item: opening the messages page after the mail query, the post office
  /// after the server's mail signal.
  static Notification UnreadMail(bool postoffice);
  /// A callback that opens a window with its properties.
  static std::function<void()> Opens(const std::string& window, rt::Value properties);
};

}  // namespace syscode
