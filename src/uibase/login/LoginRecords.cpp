/*
 * Reads and writes the stored login and guest records through Platform, with AsText smoothing over
 * the types that stored fields may have. No copy is kept in memory: each read goes to the store.
 * The two writers of the login record load it first, because a save replaces the record as a
 * whole.
 */
#include "uibase/login/LoginRecords.h"

#include "syscode/platform/Platform.h"

namespace uibase {

using syscode::Platform;

std::optional<LoginRecord> LoginRecords::ReadLogin() {
  const rt::Value stored = Platform::LoadPersistentData(LOGIN);
  if (!stored.IsRecord()) return std::nullopt;
  LoginRecord record;
  record.email = AsText(stored["email"]);
  record.password = AsText(stored["password"]);
  record.autologin = AsText(stored["autologin"]);
  const rt::Value& enable = stored["enable_autologin"];
  // The setting may be stored as a boolean or as text. Of the other forms only the text "true"
  // allows the automatic login: "1" or the number 1 reads as false, while an absent field leaves
  // the default true.
  if (!enable.IsAbsent()) record.enable_autologin = enable.IsBool() ? enable.Bool() : AsText(enable) == "true";
  return record;
}

bool LoginRecords::SaveLogin(const std::string& email, const std::string& password, const std::string& loginsystem) {
  const rt::Value stored = Platform::LoadPersistentData(LOGIN);
  const bool kept = stored.IsRecord();
  // A guest login proves nothing of the e-mail and password typed before it, which may be those
  // of a failed attempt: the ones of the last e-mail login stay.
  const bool guest = loginsystem == GUEST_LOGINSYSTEM;
  // After an e-mail login stored as "old", a guest login called with "new" saves "old" again and
  // changes only autologin, to "GUID".
  rt::Value record = rt::Value::MakeRecord({{"email", guest ? (kept ? AsText(stored["email"]) : "") : email},
                                            {"password", guest ? (kept ? AsText(stored["password"]) : "") : password},
                                            {"autologin", loginsystem}});
  // The player's own choice on the settings page outlives the logins.
  if (kept && !stored["enable_autologin"].IsAbsent()) record.Set("enable_autologin", stored["enable_autologin"]);
  return Platform::SavePersistentData(LOGIN, record);
}

bool LoginRecords::SetLoginField(const std::string& key, const rt::Value& value) {
  rt::Value stored = Platform::LoadPersistentData(LOGIN);
  if (!stored.IsRecord()) return false;
  // The value keeps its type: a boolean false set for autologin is read back by ReadLogin as the
  // text "false".
  stored.Set(key, value);
  return Platform::SavePersistentData(LOGIN, stored);
}

std::optional<GuidRecord> LoginRecords::ReadGuid() {
  const rt::Value stored = Platform::LoadPersistentData(GUID);
  // Without a guid there is no account to log in to; a missing pass alone is accepted and reads as
  // empty.
  if (!stored.IsRecord() || AsText(stored["guid"]).empty()) return std::nullopt;
  return GuidRecord{AsText(stored["guid"]), AsText(stored["pass"])};
}

bool LoginRecords::SaveGuid(const GuidRecord& record) {
  return Platform::SavePersistentData(GUID, rt::Value::MakeRecord({{"guid", record.guid}, {"pass", record.pass}}));
}

std::string LoginRecords::AsText(const rt::Value& value) {
  if (value.IsText()) return value.Text();
  if (value.IsBool()) return value.Bool() ? "true" : "false";
  if (value.IsNumber()) return rt::Value::FormatNumber(value.Number());
  return "";
}

}  // namespace uibase
