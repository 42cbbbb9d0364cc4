/*
 * Moves user records through their load states and tells waiting screens when nothing is left to
 * fetch. GetUserData only queues an unknown id; GetSheduledData sends what waits, and each answer
 * handler updates the records and calls it again. That repeated call carries users from the server
 * step to the web step and at last runs the held callbacks. All methods share the single cache
 * behind Users(), where the queue names records by id.
 */
#include "syscode/extdata/Extdata.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "runtime/codec/XmlAttributes.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"

namespace syscode {
namespace {

// A known id may stay in the queue for a while, because storing a user does not remove it;
// PruneQueue drops such ids before the queue is next used for sending.
struct UserCache {
  std::map<std::string, ExtUser, std::less<>> users;
  /// Ids of the records in states 0 to 3, in the order of their first request.
  std::vector<std::string> queue;
  std::vector<Extdata::Callback> held;
  /// True while the held callbacks run: one that registers again waits for the next time.
  bool running_held = false;
};

UserCache& Users() {
  static UserCache cache;
  return cache;
}

/// True for the network's profile-picture address of a numeric user, written without a scheme.
bool IsProfilePicture(std::string_view address) {
  const std::string head = "//" + std::string(Extdata::PROFILE_PICTURE_HOST) + "/";
  constexpr std::string_view TAIL = "/picture";
  if (!address.starts_with(head) || !address.ends_with(TAIL)) return false;
  // In an address that is only head and tail, such as "//host/picture", both match on the same
  // slash and the length wraps around to a huge value. The part cut out is then "picture", which
  // fails the digit test.
  const std::string_view digits = address.substr(head.size(), address.size() - head.size() - TAIL.size());
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The picture of an answer's user: the custom avatar when `USECUSTOM` says so, else the address.
rt::Value PictureOf(const rt::Value& user) {
  return Util::NumberVal(user["USECUSTOM"]) != 0 ? user["CUSTOM"] : user["IMGURL"];
}

/// The `EXTDATA` element of a command answer: the answer's elements themselves, or the children
/// of the command's answer element.
rt::Value ExtdataOf(const std::string& answer) {
  // The added root lets an answer made of several sibling elements be read as one tree.
  const rt::Value top = Util::XMLTagToObject("<ANSWER>" + answer + "</ANSWER>");
  if (top.Has("EXTDATA")) return top["EXTDATA"];
  for (const rt::Value& element : top.Items()) {
    if (element.IsRecord() && element.Has("EXTDATA")) return element["EXTDATA"];
  }
  return {};
}

/// The path of a web query with the login-token query text.
std::string WithStoc(const std::string& path) {
  const std::string query = ExtdataHost::Current().stoc_query();
  if (query.empty()) return path;
  // "a.php" continues with "?", while "a.php?x=1" already has a query and continues with "&".
  return path + (path.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace

const ExtUser* Extdata::GetUserData(const rt::Value& value) {
  const std::string id = Util::StringVal(value);
  UserCache& cache = Users();
  auto found = cache.users.find(id);
  if (found == cache.users.end()) {
    found = cache.users.emplace(id, ExtUser{id, "", "", "", LOADED_NEW}).first;
    cache.queue.push_back(id);
  }
  return found->second.loaded == LOADED_KNOWN ? &found->second : nullptr;
}

// Leaves the queue alone, so the answer handlers can call it while they loop over that queue.
ExtUser& Extdata::SetUserData(const std::string& id, const rt::Value& name, const rt::Value& avatar) {
  ExtUser& user = Users().users[id];
  user.id = id;
  user.name = Util::StringVal(name);
  user.avatar = Util::StringVal(avatar);
  user.bigavatar = user.avatar;
  user.loaded = LOADED_KNOWN;
  if (IsProfilePicture(user.avatar)) {
    // The large address must be built first, since the next line extends avatar itself; in the
    // other order it would carry both sizes.
    user.bigavatar = user.avatar + std::string(BIG_PICTURE_SIZE);
    user.avatar += std::string(SMALL_PICTURE_SIZE);
  }
  return user;
}

void Extdata::ResetUsers() { Users() = UserCache(); }

void Extdata::PruneQueue() {
  UserCache& cache = Users();
  std::erase_if(cache.queue, [&](const std::string& id) { return cache.users[id].loaded == LOADED_KNOWN; });
}

void Extdata::GetSheduledData(Callback callback) {
  UserCache& cache = Users();
  if (callback) cache.held.push_back(std::move(callback));
  PruneQueue();
  if (cache.queue.empty()) {
    // A call from inside a held callback must not start a second round; what it registered stays
    // held until a later call.
    if (!cache.running_held) RunHeldCallbacks();
    return;
  }
  // Both batches are collected, and their records marked as asked, before anything is sent. The
  // default host answers at once, so SendServerBatch can come back through OnServerAnswer into
  // this method, which prunes the queue; sending inside the loop would change the queue under it.
  // The marks also keep that inner call from asking for the same web users again.
  std::vector<std::string> server;
  std::vector<std::string> web;
  for (const std::string& id : cache.queue) {
    ExtUser& user = cache.users[id];
    if (user.loaded == LOADED_NEW) {
      user.loaded = LOADED_ASKED_SERVER;
      server.push_back(id);
    } else if (user.loaded == LOADED_WAIT_WEB) {
      user.loaded = LOADED_ASKED_WEB;
      web.push_back(id);
    }
  }
  if (!server.empty()) SendServerBatch(server);
  if (!web.empty()) SendWebBatch(web);
}

void Extdata::OnConnectionStopped() {
  for (auto& [id, user] : Users().users) {
    // Only server requests depend on this connection, so users asked of the web keep waiting for
    // their answer. Nothing is sent here.
    if (user.loaded == LOADED_ASKED_SERVER) user.loaded = LOADED_NEW;
  }
}

void Extdata::RunHeldCallbacks() {
  UserCache& cache = Users();
  // Taking the list out first lets a callback register a new one without changing the vector being
  // looped over.
  std::vector<Callback> due = std::exchange(cache.held, {});
  cache.running_held = true;
  // The destructor clears the flag even when a callback throws; otherwise held callbacks would
  // stay blocked.
  struct Done {
    ~Done() { Users().running_held = false; }
  } done;
  for (const Callback& callback : due) callback();
}

void Extdata::SendServerBatch(const std::vector<std::string>& ids) {
  std::string list;
  for (const std::string& id : ids) list += (list.empty() ? "" : ",") + id;
  ExtdataHost::Current().send_command(SERVER_COMMAND, {{"IDLIST", list}}, &Extdata::OnServerAnswer);
}

void Extdata::OnServerAnswer(int result, const std::string& answer) {
  UserCache& cache = Users();
  rt::Value users;
  if (result == 0) users = ExtdataOf(answer)["USER"];
  // A single USER element is not a list, so it is wrapped into one. After a failed command the
  // list holds one empty value, which the IsRecord test below passes over, and each asked user
  // goes on to the web.
  if (!users.IsList()) users = rt::Value::MakeList({users});
  for (const std::string& id : cache.queue) {
    ExtUser& user = cache.users[id];
    if (user.loaded != LOADED_ASKED_SERVER) continue;
    const auto row = std::find_if(users.Items().begin(), users.Items().end(),
                                  [&](const rt::Value& u) { return u.IsRecord() && Util::StringVal(u["ID"]) == id; });
    if (row == users.Items().end()) {
      user.loaded = LOADED_WAIT_WEB;
    } else {
      SetUserData(id, (*row)["NAME"], PictureOf(*row));
    }
  }
  GetSheduledData();
}

void Extdata::SendWebBatch(const std::vector<std::string>& ids) {
  rt::Value body = rt::Value::MakeList();
  for (const std::string& id : ids) body.Push(id);
  JsQuery::Load(&Extdata::OnWebAnswer, rt::Value::MakeList(), WithStoc(WEB_QUERY), body);
}

void Extdata::OnWebAnswer(rt::Value& args) {
  UserCache& cache = Users();
  const rt::Value& result = args[0];
  const rt::Value& rows = Util::NumberVal(result["error"]) == 0 ? result["data"] : rt::Value();
  for (const std::string& id : cache.queue) {
    ExtUser& user = cache.users[id];
    if (user.loaded != LOADED_ASKED_WEB) continue;
    const rt::Value* row = nullptr;
    if (rows.IsList()) {
      for (const rt::Value& r : rows.Items()) {
        if (r.IsRecord() && Util::StringVal(r["USERID"]) == id) {
          row = &r;
          break;
        }
      }
    }
    if (row) {
      SetUserData(id, (*row)["NAME"], PictureOf(*row));
    } else {
      // A user missing from the rows, or a failed query, still ends as known under "-". The id
      // thus leaves the queue, and the callbacks are not held up by it.
      SetUserData(id, std::string(UNKNOWN_NAME), "");
    }
  }
  GetSheduledData();
}

}  // namespace syscode
