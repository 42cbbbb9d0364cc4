// Every hook of the host records through which the core's services and the match's parts reach
// one another is filled in the running program: the real client, with the stand-in behind the
// local network, logs in as a guest, reaches the village and then the waiting hall, and each
// record is read there. A hook counts as filled when it holds something other than its record's
// own default; the few that the program may leave empty say why beside them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClientTarget.h"
#include "Runner.h"
#include "Script.h"
#include "gameover/GameOverHost.h"
#include "syscode/api/ConnectionWindowsApi.h"
#include "syscode/api/DialogsApi.h"
#include "syscode/api/FriendlyGameApi.h"
#include "syscode/api/InGameChatApi.h"
#include "syscode/api/MatchApi.h"
#include "syscode/api/MiniTournamentApi.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/PostOfficeApi.h"
#include "syscode/api/ResultApi.h"
#include "syscode/api/StartWindowApi.h"
#include "syscode/api/TournamentApi.h"
#include "syscode/api/TutorialApi.h"
#include "syscode/api/VideoBrokerApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/api/WindowTagApi.h"
#include "syscode/api/WindowsApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/comm/CommHandlerApi.h"
#include "syscode/comm/EmulatorApi.h"
#include "syscode/debug/DebugHost.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/sound/SoundsHost.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/UtilHost.h"
#include "syscode/web/WebHost.h"
#include "syscode/windows/WinMgr.h"
#include "tutorial/TutorialHost.h"
#include "velmora/hall/HallHost.h"
#include "velmora/hall/MapPick.h"

namespace app {
namespace {

/// When a record's hooks are all in place.
enum class FilledBy {
  /// The start-up, before the login: they are checked in the village.
  START,
  /// The match module, when it is first shown: they are checked in the waiting hall.
  MATCH_MODULE,
  /// The first pick of an area in a match, which lends the pick to the map.
  FIRST_PICK,
};

/// Filled: not empty, and not the record's own default either.
template <class F>
bool Filled(const F& live, const F& blank) {
  return live && (!blank || live.target_type() != blank.target_type());
}

struct Hook {
  std::string name;
  std::function<bool()> filled;
  /// Why the program may leave it empty; null for a hook that must be filled.
  const char* optional = nullptr;
  FilledBy by = FilledBy::START;
};

struct Record {
  /// The header that declares it, below `src/`, and the record's type there, with the class
  /// that holds it where it is nested.
  std::string header;
  std::string type;
  std::vector<Hook> hooks;
};

template <class R>
struct Field {
  const char* name;
  std::function<bool(const R& live, const R& blank)> filled;
  const char* optional = nullptr;
  /// Later than the record's own step, where the hook comes with a later one.
  std::optional<FilledBy> by = std::nullopt;
};

// clang-format off
#define HOOK(field) \
  {#field, [](const auto& live, const auto& blank) { return Filled(live.field, blank.field); }}
#define OPTIONAL_HOOK(field, reason) \
  {#field, [](const auto& live, const auto& blank) { return Filled(live.field, blank.field); }, reason}
// clang-format on

/// The record as the program holds it, read against a fresh record of its type.
template <class R>
Record Of(const char* header, const char* type, FilledBy by, const R& live, std::initializer_list<Field<R>> fields) {
  static const R blank{};
  Record record{header, type, {}};
  for (const Field<R>& field : fields) {
    record.hooks.push_back({field.name, [&live, check = field.filled] { return check(live, blank); }, field.optional,
                            field.by.value_or(by)});
  }
  return record;
}

std::vector<Record> Records() {
  using namespace syscode;
  const FilledBy START = FilledBy::START;
  return {
      Of("syscode/state/SysHost.h", "SysHost", START, SysHost::Current(),
         {HOOK(load_internal_friends), HOOK(load_bitmap), HOOK(load_module), HOOK(show_module_wait),
          HOOK(stage_resized), HOOK(after_connect)}),
      Of("syscode/diag/DiagHost.h", "DiagHost", START, DiagHost::Current(), {HOOK(state)}),
      Of("syscode/displayutil/DisplayUtilHost.h", "DisplayUtilHost", START, DisplayUtilHost::Current(),
         {HOOK(new_instance), HOOK(module_root), HOOK(is_module_root), HOOK(skin_variable)}),
      Of("syscode/platform/PlatformHost.h", "PlatformHost", START, PlatformHost::Current(),
         {HOOK(screen), HOOK(connstate), HOOK(connection_lost_visible), HOOK(clear_sequencer), HOOK(pause_tweens),
          HOOK(resume_tweens), HOOK(stop_sounds), HOOK(stop_communication), HOOK(reconnect),
          HOOK(format_get_params_stoc), HOOK(external_call), HOOK(open_browser)}),
      Of("syscode/modules/ModulesHost.h", "ModulesHost", START, ModulesHost::Current(),
         {HOOK(overlaymc), HOOK(make_wait), HOOK(notifications_created), HOOK(notifications_hide),
          HOOK(notifications_window_change)}),
      Of("syscode/debug/DebugHost.h", "DebugHost", START, DebugHost::Current(),
         {HOOK(make_overlay), HOOK(sequencer_steps), HOOK(memory_bytes), HOOK(collect_stats), HOOK(make_indicator),
          HOOK(take_render_stat)}),
      Of("syscode/chat/ChatHost.h", "ChatHost", START, ChatHost::Current(),
         {HOOK(send_command), HOOK(add_click), HOOK(set_button), HOOK(open_window), HOOK(window_shown),
          HOOK(replace_window)}),
      Of("syscode/sound/SoundsHost.h", "SoundsHost", START, SoundsHost::Current(),
         {HOOK(siteid), HOOK(appbaseurl), HOOK(load), HOOK(trace)}),
      Of("syscode/util/UtilHost.h", "UtilHost", START, UtilHost::Current(), {HOOK(siteid), HOOK(rtl), HOOK(translate)}),
      Of("syscode/web/WebHost.h", "WebHost", START, WebHost::Current(), {HOOK(read_module)}),
      Of("syscode/extdata/ExtdataHost.h", "ExtdataHost", START, ExtdataHost::Current(),
         {HOOK(send_command), HOOK(stoc_query)}),
      Of("tutorial/TutorialHost.h", "TutorialHost", START, tutorial::TutorialHost::Current(),
         {HOOK(open), HOOK(open_avatar), HOOK(avatar_window_available)}),
      Of("gameover/GameOverHost.h", "GameOverHost", START, gameover::GameOverHost::Current(),
         {HOOK(open_window), HOOK(show_message)}),
      Of("velmora/hall/HallHost.h", "HallHost", START, velmora::HallHost::Current(),
         {HOOK(play_effect), HOOK(play_music), HOOK(stop_music)}),
  };
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The hooks that a header's text declares in the record's type, in their order.
std::vector<std::string> HooksIn(const std::string& text, const std::string& type) {
  const std::string local = type.substr(type.rfind(':') + 1);
  const size_t start = text.find("struct " + local + " {");
  if (start == std::string::npos) return {};
  // A nested record ends at the brace of its own indentation.
  const size_t line = text.rfind('\n', start) + 1;
  const size_t end = text.find("\n" + text.substr(line, start - line) + "};", start);
  const std::string body = text.substr(start, end - start);
  static const std::regex hook(R"((?:std::function<[^;]*?>|TouchFunction)\s+(\w+)\s*[;{=])");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), hook); it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

std::vector<std::string> Declared(const std::string& header, const std::string& type) {
  return HooksIn(FileText(std::filesystem::path(VELMORA_SOURCE_DIR) / "src" / header), type);
}

/// Every record of hooks in the sources: a `...Host` or `...Hooks` struct that holds a hook.
std::set<std::string> RecordsInTheSources() {
  static const std::regex record(R"(\nstruct (\w+(?:Host|Hooks)) \{)");
  std::set<std::string> found;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(VELMORA_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".h") continue;
    const std::string text = FileText(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), record); it != std::sregex_iterator(); ++it) {
      if (!HooksIn(text, (*it)[1]).empty()) found.insert((*it)[1]);
    }
  }
  return found;
}

/// The items of `a` that `b` lacks.
std::vector<std::string> Without(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> rest;
  for (const std::string& item : a) {
    if (std::find(b.begin(), b.end(), item) == b.end()) rest.push_back(item);
  }
  return rest;
}

/// The single hooks that stand outside any record: the core's way to make a symbol of the
/// module files and to ask the base UI whether a list is being dragged.
std::vector<Hook> LooseHooks() {
  using namespace syscode;
  return {
      {"WinMgr::makesymbol", [] { return static_cast<bool>(WinMgr::makesymbol); }},
      {"AvatarMov::scroll_dragging", [] { return static_cast<bool>(AvatarMov::scroll_dragging); }},
  };
}

/// The interfaces of `syscode/api/` through which the core reaches the screens, each provided
/// by its module once that is loaded and registered.
std::vector<Hook> Interfaces() {
  using namespace syscode;
  return {
      {"VillageApi", [] { return VillageApi::Get() != nullptr; }},
      {"ConnectionWindowsApi", [] { return ConnectionWindowsApi::Get() != nullptr; }},
      {"DialogsApi", [] { return DialogsApi::Get() != nullptr; }},
      {"CommHandlerApi", [] { return CommHandlerApi::Get() != nullptr; }},
      {"EmulatorApi", [] { return EmulatorApi::Get() != nullptr; }},
      {"MirrorApi", [] { return MirrorApi::Get() != nullptr; }},
      {"WindowsApi", [] { return WindowsApi::Get() != nullptr; }},
      {"NotificationBarApi", [] { return NotificationBarApi::Get() != nullptr; }},
      {"TutorialApi", [] { return TutorialApi::Get() != nullptr; }},
      {"PostOfficeApi", [] { return PostOfficeApi::Get() != nullptr; }},
      // The friendly-match module loads with the village.
      {"FriendlyGameApi", [] { return FriendlyGameApi::Get() != nullptr; }},
      {"WindowTagApi (friendlygame.FriendlyGame)",
       [] { return WindowTagApi::Get("friendlygame.FriendlyGame") != nullptr; }},
      {"VideoBrokerApi", [] { return VideoBrokerApi::Get() != nullptr; }},
      {"MatchApi", [] { return MatchApi::Get() != nullptr; }, nullptr, FilledBy::MATCH_MODULE},
      {"StartWindowApi", [] { return StartWindowApi::Get() != nullptr; }, nullptr, FilledBy::MATCH_MODULE},
      {"InGameChatApi", [] { return InGameChatApi::Get() != nullptr; }, nullptr, FilledBy::MATCH_MODULE},
      {"MiniTournamentApi", [] { return MiniTournamentApi::Get() != nullptr; }, nullptr, FilledBy::MATCH_MODULE},
      {"TournamentApi", [] { return TournamentApi::Get() != nullptr; }, nullptr, FilledBy::MATCH_MODULE},
      // Its module loads with the first result window, at a match's end, which this run does not
      // reach; the result window's own test asks for it.
      {"ResultApi", [] { return ResultApi::Get() != nullptr; }, "provided when its module loads, at a match's end"},
      // The lobby's module loads the first time its window opens, which this run does not reach;
      // the lobby's scenarios take its lines through it.
      {"WindowTagApi (lobby.Lobby)", [] { return WindowTagApi::Get("lobby.Lobby") != nullptr; },
       "provided when its module loads, at the lobby's first opening"},
      // Likewise the clan window's, whose scenarios take its chat lines through it.
      {"WindowTagApi (clan.Clan)", [] { return WindowTagApi::Get("clan.Clan") != nullptr; },
       "provided when its module loads, at the clan window's first opening"},
  };
}

/// The hooks that must be filled by the step `up_to` and hold nothing of their own, and the
/// interfaces that nobody provides by then.
std::vector<std::string> Empty(const std::vector<Record>& records, FilledBy up_to) {
  std::vector<std::string> empty;
  for (const Record& record : records) {
    for (const Hook& hook : record.hooks) {
      if (hook.by <= up_to && !hook.optional && !hook.filled()) empty.push_back(record.type + "::" + hook.name);
    }
  }
  for (const Hook& hook : LooseHooks()) {
    if (hook.by <= up_to && !hook.optional && !hook.filled()) empty.push_back(hook.name);
  }
  for (const Hook& api : Interfaces()) {
    if (api.by <= up_to && !api.optional && !api.filled()) empty.push_back(api.name + " (not provided)");
  }
  return empty;
}

std::string Lines(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += "\n  " + item;
  return text;
}

constexpr const char* TO_THE_VILLAGE = R"(size 800 480
wait window uibase.LoginScreen 2m
wait child PANEL_INPUT/BTN_GUEST 20s
tap PANEL_INPUT/CHECK_1
tap PANEL_INPUT/CHECK_2
tap PANEL_INPUT/BTN_GUEST
wait window villagemap.VillageMap 1m
wait 2s
)";

// A new player's first tutorials stand between the village and the waiting hall.
constexpr const char* TO_THE_HALL = R"(wait window tutorial.Castle 20s
wait 1s
tap BTN_NEXT
wait window castle.Castle 20s
wait 2s
press Escape
wait window tutorial.Taxcollect 20s
wait 1s
tap BTN_NEXT
wait window castle.Castle 20s
wait 2s
press Escape
wait 2s
tap HIT_START_VELMORA
wait window velmora.StartWindowMov 30s
wait 2s
)";

// The first room, with two robots, up to the match screen of a match that begins with the
// players' picks of free areas. A new guest chooses a name first and leaves the e-mail step empty.
constexpr const char* TO_THE_MATCH = R"(match spreading
tap STARTMENU/BTN1/BG
wait window settings.AvatarWin 20s
wait 1s
tap SNAME
type "Aline"
wait 2s
tap CONFIRM_BTN
wait child C_REG_1 20s
tap CONFIRM_BTN
wait window velmora.StartWindowMov 20s
wait 1s
tap STARTMENU/BTN1/BG
wait window velmora.WaitingGameMov 30s
wait window velmora.Main 1m
)";
/// The longest that the match may take to ask this player for an area, on the virtual clock.
constexpr int64_t FIRST_PICK_MS = 3 * 60 * 1000;

drive::Script Parsed(const char* text, const char* name) {
  std::string error;
  auto script = drive::ScriptParser::Parse(text, name, &error);
  if (!script) ADD_FAILURE() << error;
  return script ? *script : drive::Script{};
}

TEST(HookWiringTest, TheTableNamesEveryHookThatTheRecordsDeclare) {
  std::set<std::string> listed_records;
  for (const Record& record : Records()) {
    listed_records.insert(record.type);
    std::vector<std::string> listed;
    for (const Hook& hook : record.hooks) listed.push_back(hook.name);
    const std::vector<std::string> declared = Declared(record.header, record.type);
    EXPECT_FALSE(declared.empty()) << record.header << " declares no " << record.type;
    EXPECT_EQ(Without(declared, listed), std::vector<std::string>{})
        << record.type << ": hooks of " << record.header << " that the table here lacks";
    EXPECT_EQ(Without(listed, declared), std::vector<std::string>{})
        << record.type << ": hooks of the table here that " << record.header << " no longer declares";
  }
  std::set<std::string> unlisted;
  std::ranges::set_difference(RecordsInTheSources(), listed_records, std::inserter(unlisted, unlisted.end()));
  EXPECT_EQ(unlisted, std::set<std::string>{}) << "records of hooks that the table here lacks";
}

TEST(HookWiringTest, TheCorePageNamesEveryHookAndWhyTheOptionalOnesMayStayEmpty) {
  const std::string page = FileText(std::filesystem::path(VELMORA_SOURCE_DIR) / "docs" / "core.md");
  for (const Record& record : Records()) {
    const size_t row = page.find("\n| `" + record.type + "` |");
    ASSERT_NE(row, std::string::npos) << "docs/core.md has no row for " << record.type;
    const std::string line = page.substr(row + 1, page.find('\n', row + 1) - row - 1);
    for (const Hook& hook : record.hooks) {
      EXPECT_NE(line.find("`" + hook.name + "`"), std::string::npos)
          << "docs/core.md does not name " << record.type << "::" << hook.name << " in its row";
      if (hook.optional) {
        EXPECT_NE(page.find("`" + record.type + "::" + hook.name + "`"), std::string::npos)
            << "docs/core.md does not say why " << record.type << "::" << hook.name << " may stay empty";
      }
    }
  }
  for (const Hook& hook : LooseHooks()) {
    EXPECT_NE(page.find("`" + hook.name + "`"), std::string::npos) << "docs/core.md does not name " << hook.name;
  }
}

TEST(HookWiringTest, TheRunningProgramFillsEveryHookThatIsNotOptional) {
  const auto home = std::filesystem::temp_directory_path() / ("velmora-hooks-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  // The GL driver stays loaded for the whole run, as in the driver.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  {
    drive::ClientTarget target({.app_folder = VELMORA_BUILD_DIR, .home = home / "home"});
    std::ostringstream out;
    drive::Runner runner(target, Parsed(TO_THE_VILLAGE, "hooks-village"), {.screens = home / "screens"}, out);
    ASSERT_EQ(runner.Run(), 0) << out.str();
    const std::vector<Record> records = Records();
    EXPECT_EQ(Empty(records, FilledBy::START), std::vector<std::string>{})
        << "empty in the village:" << Lines(Empty(records, FilledBy::START));

    ASSERT_EQ(runner.Continue(Parsed(TO_THE_HALL, "hooks-hall")), 0) << out.str();
    EXPECT_EQ(Empty(records, FilledBy::MATCH_MODULE), std::vector<std::string>{})
        << "empty in the waiting hall:" << Lines(Empty(records, FilledBy::MATCH_MODULE));

    ASSERT_EQ(runner.Continue(Parsed(TO_THE_MATCH, "hooks-match")), 0) << out.str();
    ASSERT_TRUE(target.GetLoop().RunUntil([] { return velmora::MapPick::selection_enabled; }, FIRST_PICK_MS))
        << "the match never asked this player for an area";
    EXPECT_EQ(Empty(records, FilledBy::FIRST_PICK), std::vector<std::string>{})
        << "empty after the first pick:" << Lines(Empty(records, FilledBy::FIRST_PICK));
  }
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace app
