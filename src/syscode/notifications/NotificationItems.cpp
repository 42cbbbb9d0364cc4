/*
 * Builds notification items and hands them to the bar. Make fills an item from its parts, and
 * UnreadMail is a ready-made case of it. Add passes an item on only while the bar exists, and
 * Opens supplies the callback that an item carries.
 */
#include "syscode/notifications/NotificationItems.h"

#include <utility>

#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/WindowsApi.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/SysHost.h"

namespace syscode {

bool NotificationItems::BarExists() { return NotificationBarApi::BarExists(); }

Notification NotificationItems::Make(const std::string& name, const std::string& icon, const std::string& icontype,
                                     const std::string& smallicon, const std::string& color, bool blink,
                                     const std::string& textid, std::function<void()> callback) {
  Notification item;
  item.name = name;
  item.icon = icon;
  item.icontype = icontype;
  item.smallicon = smallicon;
  item.smallicon_color = color;
  item.smallicon_blink = blink;
  // The text is looked up now, so Lang must already know the id when the item is made.
  item.text = Lang::Get(textid);
  item.callback = std::move(callback);
  return item;
}

bool NotificationItems::Add(const Notification& item) {
  // Callers use the result to follow up, by sliding the bar in or marking an offer, only for an
  // item that was handed over.
  if (!BarExists()) return false;
  NotificationBarApi::Get()->Add(item);
  return true;
}

Notification NotificationItems::UnreadMail(bool postoffice) {
  constexpr int MESSAGES_PAGE = 2;
  constexpr int MAILS_PAGE = 1;
  auto opens = postoffice
                   ? Opens("postoffice.PostOffice", rt::Value::MakeRecord({{"type", "MAILS"}, {"page", MAILS_PAGE}}))
                   : Opens("profile2.Profile2", rt::Value::MakeRecord({{"page", MESSAGES_PAGE}}));
  return Make("unreadedmail", "MESSENGER", "character", "UNREADED_MAIL", RED, true, "unreaded_mail_notification",
              std::move(opens));
}

std::function<void()> NotificationItems::Opens(const std::string& window, rt::Value properties) {
  // The callback can run long after this returns, so it captures the window name and properties by
  // value.
  return [window, properties = std::move(properties)] { WindowsApi::OpenWindow(window, properties); };
}

}  // namespace syscode
