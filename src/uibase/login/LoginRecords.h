// The two records that the device keeps so that the player gets in again without typing: the
// "login" record (the last e-mail login and how the last login was made) and the "guid" record
// (the device's guest account). Both live in the device's encrypted store; where a build has
// none, nothing is read and nothing is kept. The client never deletes either record.
#pragma once

#include <optional>
#include <string>

#include "runtime/value/Value.h"

namespace uibase {

/// The "login" record as the login screen reads it at start.
struct LoginRecord {
  std::string email;
  std::string password;
  /// "MAIL", "FACE", "GUID", or anything else (the boolean false after a log-out) as text.
  std::string autologin;
  /// Absent in the record means allowed.
  bool enable_autologin = true;
};

/// The "guid" record: the device's guest account.
struct GuidRecord {
  std::string guid;
  std::string pass;
};

class LoginRecords {
 public:
  LoginRecords() = delete;

  static constexpr const char* LOGIN = "login";
  static constexpr const char* GUID = "guid";

  /// The stored "login" record; nothing when none is stored or it is not a record.
  static std::optional<LoginRecord> ReadLogin();
  static constexpr const char* GUEST_LOGINSYSTEM = "GUID";

  /// Replaces the "login" record with one of `email`, `password` and `autologin`, keeping a
  /// stored `enable_autologin`. A guest login keeps the stored e-mail and password (none when no
  /// record is stored) instead of the given ones. False where no store exists.
  static bool SaveLogin(const std::string& email, const std::string& password, const std::string& loginsystem);
  /// Sets one field of a stored "login" record and stores it again with its other fields; does
  /// nothing (false) when no record is stored. The log-out and the settings page use it.
  static bool SetLoginField(const std::string& key, const rt::Value& value);

  /// The stored "guid" record; nothing when none is stored or it lacks its guid.
  static std::optional<GuidRecord> ReadGuid();
  static bool SaveGuid(const GuidRecord& record);

  /// The text form of a stored value: texts as they are, the booleans "true" and "false",
  /// numbers in their shortest form, anything else empty.
  static std::string AsText(const rt::Value& value);
};

}  // namespace uibase
