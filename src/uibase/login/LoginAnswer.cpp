/*
 * Takes the parts of a login answer's data that outlive the answer. ApplyToConfig copies the user
 * fields into the static Config, lets ApplyEndpoints replace the game-server addresses and ports,
 * and passes on the system configuration if one came. MessageOf only reads the same data and has
 * no order to keep with ApplyToConfig.
 */
#include "uibase/login/LoginAnswer.h"

#include <algorithm>
#include <cstdint>

#include "syscode/config/Config.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/login/LoginRecords.h"

namespace uibase {

using syscode::Config;
using syscode::Util;

namespace {

void ApplyEndpoints(const rt::Value& server) {
  if (!server.IsRecord()) return;
  const std::string address = Util::StringVal(server["serveraddress"]);
  if (!address.empty()) Config::serveraddress = address;
  const double httpport = Util::NumberVal(server["httpport"]);
  // The range is tested on the double, before the cast: 0, 70000 or NaN fails it and the
  // configured port stays.
  if (httpport > 0 && httpport <= UINT16_MAX) Config::httpport = static_cast<int>(httpport);
  const std::string xsocket = Util::StringVal(server["xsocketaddress"]);
  // Reads serveraddress after the step above may have replaced it, so the order matters. A server
  // record without xsocketaddress puts both connections on the same host, and an earlier
  // xsocketaddress does not survive.
  Config::xsocketaddress = xsocket.empty() ? Config::serveraddress : xsocket;
  const double xsocketport = Util::NumberVal(server["xsocketport"]);
  if (xsocketport > 0 && xsocketport <= UINT16_MAX) Config::xsocketport = static_cast<int>(xsocketport);
}

// Only the message text is required; the other fields may come out empty.
std::optional<LoginMessage> MessageRecord(const rt::Value& record, int type) {
  const std::string message = Util::StringVal(record["message"]);
  if (!record.IsRecord() || message.empty()) return std::nullopt;
  LoginMessage m;
  m.title = Util::StringVal(record["title"]);
  m.message = message;
  m.image_url = Util::StringVal(record["image_url"]);
  m.button_text = Util::StringVal(record["button_text"]);
  m.button_url = Util::StringVal(record["button_url"]);
  m.close_button = Util::NumberVal(record["close_button"]) != 0;
  // Held to an hour at most: 5000 becomes 3600 and -5 becomes 0.
  m.close_countdown = std::clamp(syscode::IntVal(record["close_countdown"]), 0, 3600);
  m.type = type;
  return m;
}

}  // namespace

void LoginAnswer::ApplyToConfig(const rt::Value& data) {
  // AsText also takes numbers, so a userid sent as 1234 is stored as "1234". A missing field
  // becomes empty and overwrites the value of an earlier login.
  Config::loginuserid = LoginRecords::AsText(data["userid"]);
  Config::loginusername = LoginRecords::AsText(data["username"]);
  Config::userfirstname = Config::loginusername;
  Config::loginguid = LoginRecords::AsText(data["guid"]);
  Config::loginsign = LoginRecords::AsText(data["sign"]);
  Config::logintime = LoginRecords::AsText(data["time"]);
  Config::stoc = LoginRecords::AsText(data["stoc"]);
  Config::userlastname = Util::StringVal(data["userlastname"]);
  Config::useremail = Util::StringVal(data["useremail"]);
  Config::currency = Util::StringVal(data["currency"]);
  Config::loginextid = Util::StringVal(data["extid"]);
  ApplyEndpoints(data["server"]);
  if (data["sysconf"].IsRecord()) Config::ProcessClientSysConfig(data["sysconf"]);
}

std::optional<LoginMessage> LoginAnswer::MessageOf(const rt::Value& data) {
  // An error record with an empty message counts as none, so the warning still gets its turn.
  if (auto error = MessageRecord(data["error"], LoginMessage::TYPE_ERROR)) return error;
  return MessageRecord(data["warning"], LoginMessage::TYPE_WARNING);
}

}  // namespace uibase
