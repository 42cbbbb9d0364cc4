/*
 * Fills the two lists that come from outside the game, `external` and `invitable`. The login
 * answer and the hosting page both end in FillExternal, which replaces `external` with records of
 * one shape and then has the merged list rebuilt. The invitable list takes its own path: a web
 * request whose answer OnInvitable turns into records, without touching `external` or calling
 * BuildAll.
 */
#include <utility>

#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/friends/Friends.h"
#include "syscode/util/Util.h"
#include "syscode/web/MyLoader.h"

namespace syscode {
namespace {

constexpr const char* GRANTED_FRIENDS_FUNCTION = "GetGrantedFriendlist";
constexpr int HTTP_OK = 200;

/// The first of two texts that is not empty.
std::string Either(const rt::Value& first, const rt::Value& second) {
  // An empty text counts as missing, so the second value is converted only when the first gives
  // nothing.
  std::string text = Util::StringVal(first);
  return text.empty() ? Util::StringVal(second) : text;
}

}  // namespace

// A `granted` that is not a list still empties `external`, and the rebuild still runs, so earlier
// entries don't linger in the merged list.
void Friends::FillExternal(const rt::Value& granted) {
  external = rt::Value::MakeList();
  for (size_t i = 0; granted.IsList() && i < granted.Size(); ++i) {
    rt::Value entry = granted[i];
    if (!entry.IsRecord() || entry.Size() == 0) continue;
    // Set before SetUserData below, which reads the id back from the record as text.
    entry.Set("id", Util::StringVal(entry["ii"]));
    entry.Set("name", Either(entry["in"], entry["xn"]));
    entry.Set("avatar", Either(entry["ip"], entry["xp"]));
    entry.Set("flag", FLAG_FRIEND);
    entry.Set("external", true);
    entry.Set("actleague", Util::NumberVal(entry["actleague"]));
    entry.Set("xplevel", Util::NumberVal(entry["xplevel"]));
    Extdata::SetUserData(entry["id"].Text(), entry["name"], entry["avatar"]);
    external.Push(std::move(entry));
  }
  BuildAll();
}

void Friends::LoadExternalFriendsAPP(const rt::Value& logindata) { FillExternal(logindata["granted_friends"]); }

void Friends::LoadExternalFriendsWEB() {
  if (!Config::inbrowser) return;
  FillExternal(Util::ExternalCall(GRANTED_FRIENDS_FUNCTION));
}

void Friends::LoadInvitableFriends(Callback cb) {
  const std::string token = Util::StringVal(Config::pageparams["fb_access_token"]);
  // Without a token `cb` runs before this method returns, and `invitable` keeps what it held.
  if (token.empty()) {
    if (cb) cb();
    return;
  }
  rt::Value params = rt::Value::MakeRecord({{"access_token", token}, {"limit", INVITABLE_LIMIT}});
  const std::string url = "https://" + std::string(Extdata::PROFILE_PICTURE_HOST) + std::string(INVITABLE_PATH) +
                          Util::FormatGetParams(&params);
  MyLoader::LoadText(
      url, [cb = std::move(cb)](rt::Value& args) { OnInvitable(args, cb); }, rt::Value::MakeList(), true);
}

void Friends::OnInvitable(rt::Value& args, const Callback& cb) {
  const rt::Value& answer = args[0];
  // Another status, or an answer that is no JSON list under "data", leaves the previous list in
  // place; `cb` runs all the same.
  if (Util::NumberVal(answer["status"]) == HTTP_OK && answer["data"].IsText()) {
    const std::optional<rt::Value> parsed = rt::Value::ParseJson(answer["data"].Text());
    // The conditional yields a temporary, which this reference keeps alive to the end of the
    // block, also when parsing failed.
    const rt::Value& people = parsed ? (*parsed)["data"] : rt::Value();
    if (people.IsList()) {
      invitable = rt::Value::MakeList();
      for (size_t i = 0; i < people.Size(); ++i) {
        const rt::Value& person = people[i];
        // Compares neighbours in the answer only: ids 7, 7, 8 give 7 and 8.
        if (i > 0 && SameId(person["id"], people[i - 1]["id"])) continue;
        invitable.Push(rt::Value::MakeRecord({{"invite_token", Util::StringVal(person["id"])},
                                              {"name", Util::StringVal(person["name"])},
                                              {"avatar", Util::StringVal(person["picture"]["data"]["url"])},
                                              {"invitable", 1}}));
      }
    }
  }
  if (cb) cb();
}

}  // namespace syscode
