/*
 * Fills a player record from a configured element and resets its seat data between matches. The
 * constructor applies the attributes over the in-class defaults first and then derives the avatar
 * fields, the level and its bounds from the result. Attribute names are matched in lower case
 * against one table of member pointers, through which SetField converts and stores each value.
 * InitGame and ClearCommand touch only match data and the soldier, so the rest of the account data
 * outlives a match.
 */
#include "syscode/emulator/RuzaPlayer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <variant>

#include "rules/Experience.h"
#include "syscode/config/Config.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
using IntField = int RuzaPlayer::*;
using LongField = int64_t RuzaPlayer::*;
using TextField = std::string RuzaPlayer::*;
using Field = std::variant<IntField, LongField, TextField>;

// Keys must be in lower case, because SetField is given lowered names. A new configurable field
// needs only an entry here if its type is one of the three in Field; freehelps is an array and is
// handled in Configure.
const std::map<std::string, Field, std::less<>>& Fields() {
  static const std::map<std::string, Field, std::less<>> fields = {
      {"id", &RuzaPlayer::id},
      {"name", &RuzaPlayer::name},
      {"customavatar", &RuzaPlayer::customavatar},
      {"usecustomavatar", &RuzaPlayer::usecustomavatar},
      {"extavatar", &RuzaPlayer::extavatar},
      {"mycategory", &RuzaPlayer::mycategory},
      {"country", &RuzaPlayer::country},
      {"xppoints", &RuzaPlayer::xppoints},
      {"xplevel", &RuzaPlayer::xplevel},
      {"xpactmin", &RuzaPlayer::xpactmin},
      {"nextlevelxp", &RuzaPlayer::nextlevelxp},
      {"golds", &RuzaPlayer::golds},
      {"castlelevel", &RuzaPlayer::castlelevel},
      {"gamecount", &RuzaPlayer::gamecount},
      {"sex", &RuzaPlayer::sex},
      {"sndvol", &RuzaPlayer::sndvol},
      {"flags", &RuzaPlayer::flags},
      {"soldier", &RuzaPlayer::soldier},
      {"shieldmission", &RuzaPlayer::shieldmission},
      {"shieldmission_rt", &RuzaPlayer::shieldmission_rt},
      {"starttowers", &RuzaPlayer::starttowers},
      {"usecustom", &RuzaPlayer::usecustom},
      {"custom", &RuzaPlayer::custom},
      {"imgurl", &RuzaPlayer::imgurl},
  };
  return fields;
}

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for the negative values that
  // non-ASCII bytes can have as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

/// Whether the configured element has an attribute of that name, in any letter case.
bool Names(const rt::Value& configured, std::string_view lowername) {
  return std::any_of(configured.Keys().begin(), configured.Keys().end(),
                     [&](const std::string& key) { return Lower(key) == lowername; });
}

rt::Value Configured(const std::string& name) {
  const auto it = Config::semuplayers.find(name);
  return it == Config::semuplayers.end() ? rt::Value::MakeRecord() : it->second;
}
}  // namespace

RuzaPlayer::RuzaPlayer(const std::string& name_) : RuzaPlayer(name_, Configured(name_)) {}

RuzaPlayer::RuzaPlayer(std::string name_, const rt::Value& configured) : name(std::move(name_)) {
  // Must run before the lines below, which read what it sets. Attributes that are not given keep
  // their defaults, and a name attribute replaces the name passed in.
  Configure(configured);
  usecustomavatar = usecustom;
  customavatar = custom;
  extavatar = imgurl;
  // The level always follows from the experience points, so xppoints is the value to configure.
  xplevel = rules::Experience::LevelOf(xppoints);
  // The bounds follow the level, so that the progress bar never runs outside its level; bounds
  // that the configuration names are kept as given.
  if (!Names(configured, "xpactmin")) xpactmin = rules::Experience::LevelStart(xplevel);
  if (!Names(configured, "nextlevelxp")) nextlevelxp = rules::Experience::LevelStart(xplevel + 1);
}

void RuzaPlayer::Configure(const rt::Value& configured) {
  if (!configured.IsRecord()) return;
  // Keys and items are read in parallel by index. If two names differ only in case, both reach the
  // same field and the later one stays.
  for (size_t i = 0; i < configured.Keys().size(); ++i) {
    const std::string lower = Lower(configured.Keys()[i]);
    const rt::Value& value = configured.Items()[i];
    if (lower == "freehelps") {
      const std::vector<std::string> parts = Sys::Split(Util::StringVal(value), ',');
      // A short list changes only the first entries: "9,8" gives 9, 8, 7, 6 and zeros. Entries
      // beyond the array's size are ignored.
      for (size_t k = 0; k < parts.size() && k < freehelps.size(); ++k) {
        freehelps[k] = IntVal(rt::Value(parts[k]));
      }
      continue;
    }
    SetField(lower, value);  // a name that is no field of the record is left out
  }
}

bool RuzaPlayer::SetField(const std::string& lowername, const rt::Value& value) {
  const auto it = Fields().find(lowername);
  if (it == Fields().end()) return false;
  std::visit(
      [&](auto field) {
        using T = std::remove_reference_t<decltype(this->*field)>;
        // T is the member's own type, with the reference removed so that the comparison can match;
        // it selects text or number conversion at compile time.
        if constexpr (std::is_same_v<T, std::string>) {
          this->*field = Util::StringVal(value);
        } else {
          this->*field = IntVal<T>(value);
        }
      },
      it->second);
  return true;
}

const RuzaPlayer& RuzaPlayer::None() {
  // Built on the first call and shared by all callers; apart from the empty name it carries the
  // default account data.
  static const RuzaPlayer none("", rt::Value::MakeRecord());
  return none;
}

void RuzaPlayer::InitGame(int seat, int ownsoldier, int robotsoldier) {
  playernum = seat;
  points = base = selection = basestate = 0;
  deadtime = 0;
  passive = false;
  cmd.clear();
  tag_cmd.clear();
  commandstarted = false;
  // Stops a move timed for the previous match from firing in the new one.
  robotcommandtimer.Cancel();
  help_used_average = help_used_range = help_used_half = help_used_answers = false;
  usedhelps = 0;
  soldier = seat == 1 ? ownsoldier : robotsoldier;
}

void RuzaPlayer::ClearCommand() {
  cmd.clear();
  tag_cmd.clear();
  // StartRobotActions skips a seat whose flag is set, so it must be cleared for the next command
  // to get a timer.
  commandstarted = false;
}

}  // namespace syscode
