// The login family of queries of the web back end, all posted as JSON to "mobil.php": the
// ping, the e-mail and social logins, the guest account's registration and login, and the
// password reminder. Each query ends in exactly one call of its callback with the answer
// record (`error`, `errormsg`, `data`), also for a failure of the transport (codes 600 and
// above). Neither a request nor an answer of this family is ever traced.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace uibase {

class LoginQueries {
 public:
  LoginQueries() = delete;

  static constexpr const char* PATH = "mobil.php";
  /// The answer of a ping that reached the back end.
  static constexpr const char* PONG = "pong";
  /// The answer code of a reminder whose mail was sent.
  static constexpr int REMINDER_SENT = 3;
  /// Codes from this one up are failures of the transport, not answers of the server.
  static constexpr int FIRST_TRANSPORT_ERROR = 600;

  /// Receives the answer record. The caller binds it to its owner: an answer that comes after
  /// the owner has gone must find nobody.
  using Callback = std::function<void(const rt::Value& answer)>;

  static void Ping(Callback callback);
  static void Login(const std::string& email, const std::string& password, Callback callback);
  static void FbLogin(const std::string& extid, const std::string& access_token, Callback callback);
  static void RegisterGuid(Callback callback);
  static void LoginGuid(const std::string& guid, const std::string& password, Callback callback);
  static void Reminder(const std::string& loginname, Callback callback);

  /// The word of the device's system sent with a login: "ANDR", "IOS" or "PC".
  static std::string SystemWord();
  /// The answer's error code: 0 when it is absent or not a number.
  static int ErrorOf(const rt::Value& answer);
  static bool IsTransportError(int code) { return code >= FIRST_TRANSPORT_ERROR; }

 private:
  static void Send(const rt::Value& query, Callback callback);
};

}  // namespace uibase
