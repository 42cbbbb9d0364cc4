// The game parameters, question categories, features and the server's signal tags.
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/PostOfficeApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/api/WindowsApi.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/state/TagReading.h"
#include "syscode/util/Util.h"

namespace syscode {

using namespace tagreading;

namespace {

// Handles the tags for game parameters, question categories, features, signals and broken series,
// and holds the splitter that the list readers build on. Parameters and categories are built aside
// and then replace the old ones whole, so nothing is merged from an earlier tag. Signals are words
// that start an action at once and store nothing. ResetState takes the shared state back to its
// starting values.
constexpr std::string_view VIDEO_AD_PREFIX = "SPONSORPAY:";
constexpr const char* SCREEN_VILLAGE = "VILLAGE";
constexpr const char* BROKEN_SERIES_WINDOW = "gameover.GameOver";
// Turns the length of the attribute A into a number of areas: "0A0B0C" has 6 characters and gives
// 3.
constexpr size_t HEX_DIGITS_PER_AREA = 2;

// Keeps one number for each item, so positions stay aligned even when an item is out of range and
// becomes 0.
std::vector<double> Numbers(const std::string& item) {
  std::vector<double> numbers;
  for (const auto& part : Sys::Split(item, ',')) numbers.push_back(InRange(Util::NumberVal(rt::Value(part))));
  return numbers;
}

// Apart from the prefix test, words must match exactly; an unknown word does nothing.
void HandleSignal(const std::string& word, SysHost& host) {
  if (word.starts_with(VIDEO_AD_PREFIX)) {
    // A seen video advertisement: the rewards come with the next player record, and the
    // village has nothing to do on the signal itself.
  } else if (word == "FRIENDSUPDATE") {
    if (host.load_internal_friends) {
      // The event waits for the loader's callback, so listeners do not read the friends before
      // they are in.
      host.load_internal_friends([] { SysHost::Current().DispatchGlobalEvent(Sys::FRIENDSCHANGED); });
    }
  } else if (word == "MESSAGESUPDATE") {
    PostOfficeApi* postoffice = PostOfficeApi::Get();
    // Only the new-mail call needs the bar and the post office; the event goes out in any case.
    if (NotificationBarApi::BarExists() && postoffice) postoffice->NewMail();
    SysHost::Current().DispatchGlobalEvent(Sys::MESSAGESCHANGED);
  } else if (word == "DELETED" || word == "DELETEME") {
    Util::ExternalCall("LogOut");
  }
}

}  // namespace

const std::vector<std::string>& Sys::HelpFieldNames() {
  // The position is the meaning: ReadForge gives name n to forge n + 1, so SELHALF belongs to
  // forge 1. Add new names at the end.
  static const std::vector<std::string> names = {"SELHALF",  "SELANSW", "TIPAVER", "TIPRANG", "AIRBORNE", "SUBJECT",
                                                 "FORTRESS", "SERIES1", "SERIES2", "SERIES3", "SERIES4",  "SERIES5"};
  return names;
}

// Keeps empty items, so n separators give n + 1 items: "a,,b" gives three, and an empty text gives
// one empty item.
std::vector<std::string> Sys::Split(std::string_view text, char separator) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    items.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  items.emplace_back(text.substr(start));
  return items;
}

void Sys::ResetState() {
  mydata = MyData{};
  // With this empty, HandleTag treats the next MYDATA as the first and sets up the notification
  // bar again.
  tag_mydata = rt::Value();
  gameparams = GameParams{};
  questioncats.clear();
  tag_qcats = rt::Value();
  features_enabled.clear();
  tag_brokenseries = rt::Value();
  tag_question = rt::Value();
  tag_tipquestion = rt::Value();
  screen.clear();
  castle_badges = rt::Value();
  skinsloading.clear();
  skinscache.clear();
}

void Sys::tagproc_GAMEPARAMS(const rt::Value& tag) {
  GameParams p;
  const auto energy = List(tag, "NRG");
  p.energycost = ItemNumber(energy, 0);
  p.separatecost = ItemNumber(energy, 1);
  for (const auto& item : List(tag, "MP", '|')) p.marketdata.push_back(Split(item, ','));
  p.helpprices = List(tag, "HP");
  // A filler, so that prices are found by help number from 1.
  p.helpprices.insert(p.helpprices.begin(), "0");
  p.forgeupgrades = List(tag, "HFUG", '|');
  const auto bonuses = List(tag, "BADGEBONUSES", '|');
  // Stops at the shorter of the two lists; bonuses without a name are left out.
  for (size_t i = 0; i < bonuses.size() && i < GameParams::BADGE_NAMES.size(); ++i) {
    p.badgebonuses.emplace(GameParams::BADGE_NAMES[i], Numbers(bonuses[i]));
  }
  gameparams = std::move(p);

  if (VillageApi::VillageShown()) VillageApi::Get()->DrawHeader();
}

void Sys::tagproc_QCATS(const rt::Value& tag) {
  std::vector<QuestionCategory> cats;
  for (const auto& item : List(tag, "CATEGORIES", '|')) {
    const auto parts = Split(item, '^');
    cats.push_back({ItemNumber(parts, 0), Item(parts, 1)});
  }
  questioncats = std::move(cats);
}

void Sys::tagproc_FEATURES(const rt::Value& tag) { features_enabled = Text(tag, "ENABLED"); }

bool Sys::CheckFeature(std::string_view name) {
  if (name.empty() || name.find(',') != std::string_view::npos) return false;  // never a whole item
  // Commas on both sides make only whole items match: with "CHAT,ROOMS" enabled, "ROOMS" is found
  // and "ROOM" is not.
  const std::string all = "," + features_enabled + ",";
  return all.find("," + std::string(name) + ",") != std::string::npos;
}

void Sys::tagproc_NOTIFICATIONS(const rt::Value& tag) {
  SysHost& host = SysHost::Current();
  for (const auto& word : List(tag, "DATA")) HandleSignal(word, host);
}

void Sys::tagproc_BROKENSERIES(const rt::Value& tag) {
  // The window belongs to the village screen only; the screen tested is the one that the latest
  // STATE tag set.
  if (screen != SCREEN_VILLAGE) return;
  if (!WindowsApi::Get()) return;
  rt::Value prop = rt::Value::MakeRecord({
      {"type", "VILLAGE"},
      {"areanum", static_cast<int>(Text(tag, "A").size() / HEX_DIGITS_PER_AREA)},
      {"iam", Number(tag, "IAM")},
      {"myopp1", Number(tag, "OPP1")},
      {"myopp2", Number(tag, "OPP2")},
      {"tag", tag},
      {"save", true},
  });
  WindowsApi::OpenWindow(BROKEN_SERIES_WINDOW, rt::Value::MakeRecord({{"prop", std::move(prop)}}));
}

}  // namespace syscode
