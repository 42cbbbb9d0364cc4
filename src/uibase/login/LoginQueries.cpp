/*
 * Builds one record per command of the login back end and posts it through Send, the single way
 * out to JsQuery. The class holds no state, so queries do not depend on each other here; the
 * caller reads the outcome with ErrorOf and IsTransportError.
 */
#include "uibase/login/LoginQueries.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "syscode/config/Config.h"
#include "syscode/config/Version.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"

namespace uibase {

using syscode::Config;

void LoginQueries::Ping(Callback callback) { Send(rt::Value::MakeRecord({{"cmd", "ping"}}), std::move(callback)); }

void LoginQueries::Login(const std::string& email, const std::string& password, Callback callback) {
  Send(rt::Value::MakeRecord({{"cmd", "login"},
                              {"loginname", email},
                              {"password", password},
                              {"clientver", syscode::Version::value},
                              {"system", SystemWord()}}),
       std::move(callback));
}

void LoginQueries::FbLogin(const std::string& extid, const std::string& access_token, Callback callback) {
  Send(rt::Value::MakeRecord({{"cmd", "fblogin"},
                              {"extid", extid},
                              {"access_token", access_token},
                              {"clientver", syscode::Version::value},
                              {"system", SystemWord()}}),
       std::move(callback));
}

void LoginQueries::RegisterGuid(Callback callback) {
  Send(rt::Value::MakeRecord({{"cmd", "register_guid"}}), std::move(callback));
}

// Unlike Login and FbLogin, the guest queries carry neither the client version nor the system
// word.
void LoginQueries::LoginGuid(const std::string& guid, const std::string& password, Callback callback) {
  Send(rt::Value::MakeRecord({{"cmd", "login_guid"}, {"guid", guid}, {"password", password}}), std::move(callback));
}

void LoginQueries::Reminder(const std::string& loginname, Callback callback) {
  Send(rt::Value::MakeRecord({{"cmd", "reminder2"}, {"loginname", loginname}}), std::move(callback));
}

// Android is tested first, and a device with neither flag set counts as "PC".
std::string LoginQueries::SystemWord() {
  if (Config::android) return "ANDR";
  if (Config::ios) return "IOS";
  return "PC";
}

// A code such as 1e12 therefore ends at the top of the int range: it is not 0, and
// IsTransportError holds for it.
int LoginQueries::ErrorOf(const rt::Value& answer) {
  // A code beyond what an int holds is still a failure: keep it at the edge of the range.
  return syscode::IntVal(answer["error"]);
}

// The callback is moved into the closure, which then owns it until the answer comes. It must not
// be empty, since calling an empty std::function throws. The answer is handed over as a reference
// to the first argument and is not kept here.
void LoginQueries::Send(const rt::Value& query, Callback callback) {
  syscode::JsQuery::Load([callback = std::move(callback)](rt::Value& args) { callback(args[0]); },
                         rt::Value::MakeList(), PATH, query);
}

}  // namespace uibase
