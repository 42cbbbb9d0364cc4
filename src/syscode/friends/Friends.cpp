/*
 * Keeps the friend lists in step with the back end. Each command goes through SendCommand to
 * OnAnswer, which may repeat it, and then to AddInternal, which replaces the internal list with
 * the one in the answer. BuildAll then merges internal and external friends into the list that
 * GetUser searches and announces the change. Names and pictures also go to the Extdata cache, so
 * screens need not fetch them again.
 */
#include "syscode/friends/Friends.h"

#include <charconv>
#include <optional>
#include <utility>

#include "runtime/loop/Loop.h"
#include "syscode/api/DialogsApi.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"

namespace syscode {
namespace {

constexpr const char* LIST = "list";
/// The message of a friend command that the back end refused: $1 is its error code.
constexpr const char* LOAD_ERROR = "friends_load_error";

/// A whole number written in decimal digits, with all its 64 bits.
std::optional<int64_t> WholeNumber(const rt::Value& value) {
  if (value.IsNumber()) {
    // Integer is asked with two different defaults: a value that is not a whole number gives back
    // 0 and then 1, so equal results mean a real whole number.
    const int64_t whole = value.Integer(0);
    if (whole == value.Integer(1)) return whole;
    return std::nullopt;
  }
  if (!value.IsText() || value.Text().empty()) return std::nullopt;
  const std::string& text = value.Text();
  int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The digits must fill the whole text, so "12a", " 12" and a number too large for 64 bits give
  // nothing, while "-5" is accepted.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

/// The id of an internal entry as a number.
rt::Value IdNumber(const rt::Value& value) {
  // The whole-number way comes first because a double cannot hold each 64-bit id exactly; above
  // 2^53, neighbouring ids could become equal.
  if (const std::optional<int64_t> whole = WholeNumber(value)) return rt::Value(*whole);
  return rt::Value(Util::NumberVal(value));
}

/// One entry of the back end's list as a friend record.
rt::Value InternalRecord(const rt::Value& entry) {
  const rt::Value id = IdNumber(entry["id"]);
  std::string avatar = Util::StringVal(entry["int_avatar"]);
  if (avatar.empty()) avatar = Util::StringVal(entry["ext_avatar"]);
  return rt::Value::MakeRecord({{"id", id},
                                {"ii", id},
                                {"name", Util::StringVal(entry["name"])},
                                {"avatar", avatar},
                                {"flag", Util::NumberVal(entry["flag"])},
                                {"actleague", Util::NumberVal(entry["actleague"])},
                                {"xplevel", Util::NumberVal(entry["xplevel"])}});
}

// The query text comes without a leading "?", and none is added here, so FRIENDS_PHP has to end
// with the separator.
std::string FriendsPath() { return std::string(Friends::FRIENDS_PHP) + ExtdataHost::Current().stoc_query(); }

}  // namespace

bool Friends::SameId(const rt::Value& a, const rt::Value& b) {
  const std::optional<int64_t> x = WholeNumber(a);
  const std::optional<int64_t> y = WholeNumber(b);
  // The text "007" equals the number 7, since both read as whole numbers. If only one side is a
  // whole number the ids differ, and texts are compared only when neither is.
  if (x || y) return x == y;
  return Util::StringVal(a) == Util::StringVal(b);
}

namespace {

/// The base UI's message window, when it is there.
void ShowMessage(const std::string& title, const std::string& text) {
  if (DialogsApi* dialogs = DialogsApi::Get()) dialogs->ShowMessage(title, text, {}, DialogsApi::MESSAGE_ICON);
}

}  // namespace

// The only command sent with repeat set: loading the list changes nothing, so it can be asked
// again. The others go out once, and a timeout of theirs is handled as an error.
void Friends::LoadInternalFriends(Callback cb) { SendCommand(LIST, "0", std::move(cb), true); }

void Friends::AddFriendShip(const rt::Value& userid, Callback cb) {
  // At the limit nothing is sent and the callback does not run; the player only sees the message.
  if (internalFriendCount >= FRIEND_LIMIT) {
    ShowMessage(Lang::Get("friends"), Lang::Get("warn_friendlist_full"));
    return;
  }
  SendCommand("add", userid, std::move(cb), false);
}

void Friends::CancelFriendShip(const rt::Value& userid, Callback cb) {
  SendCommand("cancel_friendship", userid, std::move(cb), false);
}

void Friends::DenyFriendShip(const rt::Value& userid, Callback cb) {
  SendCommand("deny", userid, std::move(cb), false);
}

void Friends::BlockUser(const rt::Value& userid, Callback cb) { SendCommand("block", userid, std::move(cb), false); }

void Friends::CancelBlock(const rt::Value& userid, Callback cb) {
  SendCommand("cancel_block", userid, std::move(cb), false);
}

void Friends::SendCommand(const std::string& cmd, const rt::Value& userid, Callback cb, bool repeat) {
  const rt::Value post = rt::Value::MakeRecord({{"cmd", cmd}, {"partnerid", Util::StringVal(userid)}});
  // The answer may come after this call has returned, so the command, id and callback are captured
  // by value.
  JsQuery::Load([cmd, userid, cb = std::move(cb), repeat](rt::Value& args) { OnAnswer(args, cmd, userid, cb, repeat); },
                rt::Value::MakeList(), FriendsPath(), post);
}

void Friends::OnAnswer(rt::Value& args, const std::string& cmd, const rt::Value& userid, const Callback& cb,
                       bool repeat) {
  const rt::Value& result = args[0];
  const double error = Util::NumberVal(result["error"]);
  if (repeat && error == JsQuery::ERROR_TIMEOUT) {
    SendCommand(cmd, userid, cb, repeat);
    return;
  }
  if (repeat && (error == JsQuery::ERROR_IO || error == JsQuery::ERROR_SECURITY)) {
    rt::Loop::Current().After(RETRY_MS, [cmd, userid, cb, repeat] { SendCommand(cmd, userid, cb, repeat); }).Release();
    return;
  }
  AddInternal(result, cb);
}

// An answer with an error leaves the old lists and count as they are and does not run the
// callback. With the emulator on, the error is not shown either.
void Friends::AddInternal(const rt::Value& result, const Callback& cb) {
  if (Util::NumberVal(result["error"]) != 0) {
    if (!Config::EmulatorEnabled()) {
      ShowMessage(Lang::Get("error"), Lang::Get(LOAD_ERROR, rt::Value(Util::StringVal(result["error"]))) + "\n" +
                                          Util::StringVal(result["errormsg"]));
    }
    return;
  }
  internal = rt::Value::MakeList();
  internalFriendCount = 0;
  const rt::Value& items = result["data"]["allitems"];
  // An answer without a list of items counts as an empty list, not as an error, so the internal
  // friends are cleared.
  for (size_t i = 0; items.IsList() && i < items.Size(); ++i) {
    const rt::Value& entry = items[i];
    if (!entry.IsRecord()) continue;
    rt::Value record = InternalRecord(entry);
    // These references point into record, so they must be used before it is moved into the list at
    // the end of the loop.
    const std::string& name = record["name"].Text();
    const std::string& avatar = record["avatar"].Text();
    // An entry with a blank name or no picture is still listed, but it does not overwrite what the
    // cache may already know of that user.
    if (!Util::StrTrim(name).empty() && !avatar.empty())
      Extdata::SetUserData(Util::StringVal(record["id"]), name, avatar);
    const double flag = record["flag"].Number();
    // Invitations count towards FRIEND_LIMIT like friends do; entries with other flags are listed
    // without being counted.
    if (flag == FLAG_INVITED || flag == FLAG_FRIEND) ++internalFriendCount;
    internal.Push(std::move(record));
  }
  BuildAll();
  if (cb) cb();
}

// An internal entry wins over an external one with the same id: internal 5 and 8 with external "8"
// and 9 give 5, 8 and 9. The event goes out after the merge, so listeners find the finished list.
void Friends::BuildAll() {
  all = internal;
  for (const rt::Value& entry : external.Items()) {
    bool known = false;
    for (const rt::Value& own : internal.Items()) known = known || SameId(own["id"], entry["id"]);
    if (!known) all.Push(entry);
  }
  SysHost::Current().DispatchGlobalEvent(FRIENDLISTCHANGE);
}

// The pointer leads into the merged list, so it must not be kept past the next BuildAll or Reset.
// Null means that no entry has this id.
const rt::Value* Friends::GetUser(const rt::Value& userid) {
  for (const rt::Value& entry : all.Items()) {
    if (SameId(entry["id"], userid)) return &entry;
  }
  return nullptr;
}

// Empties the lists without sending FRIENDLISTCHANGE, so listeners are not told.
void Friends::Reset() {
  internal = rt::Value::MakeList();
  external = rt::Value::MakeList();
  all = rt::Value::MakeList();
  invitable = rt::Value::MakeList();
  internalFriendCount = 0;
}

}  // namespace syscode
