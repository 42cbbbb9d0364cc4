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
#include "syscode/api/InGameChatApi.h"
#include "syscode/api/MatchApi.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/ResultApi.h"
#include "syscode/api/StartWindowApi.h"
#include "syscode/api/TutorialApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/comm/CommHost.h"
#include "syscode/debug/DebugHost.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/friends/FriendsHost.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/notifications/NotificationsHost.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/sound/SoundsHost.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/UtilHost.h"
#include "syscode/web/WebHost.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "tutorial/TutorialHost.h"
#include "velmora/game/GameHost.h"
#include "velmora/hall/HallHost.h"
#include "velmora/hall/MapPick.h"
#include "velmora/map/MapHost.h"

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
#define FIRST_PICK_HOOK(field) \
  {#field, [](const auto& live, const auto& blank) { return Filled(live.field, blank.field); }, nullptr, \
   FilledBy::FIRST_PICK}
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

constexpr const char* POST_OFFICE = "until the post office comes: the bar's mail item has no other form before it";
constexpr const char* TOURNAMENT = "until the tournament window comes";
constexpr const char* LOBBY = "until the lobby and the friendly matches come, the only windows with tag handlers";
constexpr const char* FRIENDLY = "until the friendly-match window comes";
constexpr const char* BRACKET = "until the mini-tournament bracket window comes";
constexpr const char* MCQ_ANSWER =
    "the record's type serves both question windows, and only the tip window waits for the server's "
    "answer to its tip; the multiple-choice window takes the players' answers in its evaluation";
constexpr const char* NO_PAGE =
    "only a build inside a web page has a page to call; this program has none, and the browser's "
    "path traces its page calls as unavailable";

std::vector<Record> Records() {
  using namespace syscode;
  using velmora::GameHost;
  const FilledBy START = FilledBy::START;
  const FilledBy MATCH = FilledBy::MATCH_MODULE;
  GameHost& game = GameHost::Current();
  return {
      Of("syscode/state/SysHost.h", "SysHost", START, SysHost::Current(),
         {OPTIONAL_HOOK(mail_update, POST_OFFICE),
          HOOK(load_internal_friends),
          HOOK(open_window),
          HOOK(load_bitmap),
          HOOK(bitmap_swapped),
          HOOK(collect_children),
          HOOK(dispatch_global_event),
          HOOK(window_opened),
          OPTIONAL_HOOK(tournament_window, TOURNAMENT),
          OPTIONAL_HOOK(window_tag, LOBBY),
          HOOK(load_module),
          HOOK(show_module_wait),
          HOOK(update_frame),
          HOOK(stage_resized),
          OPTIONAL_HOOK(seproom_waiting, FRIENDLY),
          HOOK(unfreeze_events),
          HOOK(translate),
          HOOK(after_connect),
          HOOK(pageparam),
          HOOK(extra_request)}),
      Of("syscode/diag/DiagHost.h", "DiagHost", START, DiagHost::Current(),
         {HOOK(extdatauribase), HOOK(loginuserid), HOOK(client), HOOK(indesigner), HOOK(releaseversion), HOOK(usegpu),
          HOOK(driverinfo), HOOK(state), HOOK(page_console)}),
      Of("syscode/displayutil/DisplayUtilHost.h", "DisplayUtilHost", START, DisplayUtilHost::Current(),
         {HOOK(stage_width), HOOK(stage_height), HOOK(root), HOOK(mirror_color), HOOK(new_instance), HOOK(module_root),
          HOOK(is_module_root), HOOK(skin_variable), OPTIONAL_HOOK(page_bridge, NO_PAGE), HOOK(request_base)}),
      Of("syscode/platform/PlatformHost.h", "PlatformHost", START, PlatformHost::Current(),
         {HOOK(screen), HOOK(connstate), HOOK(connection_lost_visible), HOOK(winmgr_initialized), HOOK(clear_sequencer),
          HOOK(pause_tweens), HOOK(resume_tweens), HOOK(stop_sounds), HOOK(stop_mirroring), HOOK(restart_mirroring),
          HOOK(update_background), HOOK(stop_communication), HOOK(reconnect), HOOK(ask_yes_no),
          HOOK(open_resume_window), HOOK(format_get_params_stoc), HOOK(external_call), HOOK(open_browser)}),
      Of("syscode/comm/CommHost.h", "CommHost", START, CommHost::Current(),
         {HOOK(screen), HOOK(connection_lost_visible), HOOK(show_connect_wait), HOOK(hide_connect_wait),
          HOOK(connect_wait_shown), HOOK(communication_stopped), HOOK(connection_reset), HOOK(process_data),
          HOOK(process_cmd_answer), HOOK(arm_first_data), HOOK(translate), HOOK(extra_request), HOOK(pageparam),
          HOOK(emulator_on), HOOK(emulator_message)}),
      Of("syscode/modules/ModulesHost.h", "ModulesHost", START, ModulesHost::Current(),
         {HOOK(overlaymc), HOOK(make_wait), HOOK(stage_width), HOOK(stage_height), HOOK(goto_frame),
          HOOK(collect_children_all), HOOK(notifications_created), HOOK(notifications_hide),
          HOOK(notifications_window_change)}),
      Of("syscode/debug/DebugHost.h", "DebugHost", START, DebugHost::Current(),
         {HOOK(make_overlay), HOOK(tweened), HOOK(event_listeners), HOOK(take_dispatches), HOOK(sequencer_steps),
          HOOK(memory_bytes), HOOK(collect_stats), HOOK(make_indicator), HOOK(stage_width), HOOK(stage_height),
          HOOK(take_render_stat)}),
      Of("syscode/notifications/NotificationsHost.h", "NotificationsHost", START, NotificationsHost::Current(),
         {HOOK(listen_stage), HOOK(unlisten_stage), HOOK(dispatch_stage)}),
      Of("syscode/windows/UIBase.h", "UIBase::Dialogs", START, UIBase::Installed(),
         {HOOK(show_message), HOOK(ask_yes_no), HOOK(show_wait_anim), HOOK(hide_wait_anim)}),
      Of("syscode/chat/ChatHost.h", "ChatHost", START, ChatHost::Current(),
         {HOOK(send_command), HOOK(add_click), HOOK(set_button), HOOK(open_window), HOOK(window_shown),
          HOOK(replace_window)}),
      Of("syscode/sound/SoundsHost.h", "SoundsHost", START, SoundsHost::Current(),
         {HOOK(siteid), HOOK(appbaseurl), HOOK(load), HOOK(trace)}),
      Of("syscode/util/UtilHost.h", "UtilHost", START, UtilHost::Current(),
         {HOOK(siteid), HOOK(rtl), HOOK(translate), HOOK(arabic_font)}),
      Of("syscode/web/WebHost.h", "WebHost", START, WebHost::Current(), {HOOK(read_module), HOOK(file_reference)}),
      Of("syscode/extdata/ExtdataHost.h", "ExtdataHost", START, ExtdataHost::Current(),
         {HOOK(send_command), HOOK(stoc_query)}),
      Of("syscode/friends/FriendsHost.h", "FriendsHost", START, FriendsHost::Current(),
         {HOOK(show_message), HOOK(emulator_enabled), HOOK(external_call)}),
      Of("tutorial/TutorialHost.h", "TutorialHost", START, tutorial::TutorialHost::Current(),
         {HOOK(open), HOOK(open_avatar), HOOK(open_avatar_then), HOOK(avatar_window_available), HOOK(send),
          HOOK(village_open), HOOK(last_farm_state), HOOK(village_redraw)}),
      Of("gameover/GameOverHost.h", "GameOverHost", START, gameover::GameOverHost::Current(),
         {HOOK(send_command), HOOK(open_window), HOOK(show_message)}),
      Of("velmora/hall/HallHost.h", "HallHost", START, velmora::HallHost::Current(),
         {HOOK(send_command), HOOK(play_effect), HOOK(play_music), HOOK(stop_music), HOOK(hide_chat)}),
      // The screen lends its clips to the map when it shows, the pick its handlers at its start.
      Of("velmora/map/MapHost.h", "MapHost", MATCH, velmora::MapHost::Current(),
         {FIRST_PICK_HOOK(onmapmousedown), FIRST_PICK_HOOK(stopareaselection), FIRST_PICK_HOOK(prepareselectring),
          FIRST_PICK_HOOK(areaselectionstep), HOOK(gamescreen), HOOK(mapclock), HOOK(selectring), HOOK(phasedisplay),
          HOOK(attackanim), HOOK(mhsubjects)}),
      Of("velmora/game/GameHost.h", "MapHooks", MATCH, game.map,
         {HOOK(init),
          HOOK(select_map),
          HOOK(clear),
          HOOK(mc),
          HOOK(align),
          HOOK(when_drawn),
          HOOK(update),
          HOOK(sqadd_map_changes),
          HOOK(show_available_areas),
          HOOK(combine),
          HOOK(free_area_number),
          HOOK(start_area_selection),
          HOOK(stop_area_selection),
          HOOK(move_area_markers_def_pos),
          HOOK(marker),
          HOOK(shield),
          HOOK(show_ways),
          HOOK(hide_all_ways),
          HOOK(show_map_shields),
          HOOK(hide_map_shields),
          HOOK(align_clock),
          HOOK(prepare_select_ring),
          HOOK(hide_select_ring),
          HOOK(align_phase_display),
          HOOK(markerscale),
          HOOK(areanum)}),
      Of("velmora/game/GameHost.h", "MarkerHooks", MATCH, game.marker,
         {HOOK(disc), HOOK(setup), HOOK(play_wings), HOOK(hide_wings)}),
      Of("velmora/game/GameHost.h", "StandingsHooks", MATCH, game.standings,
         {HOOK(init), HOOK(set_visible), HOOK(update), HOOK(update_box_order), HOOK(set_current),
          HOOK(hilite_current_player), HOOK(sqadd_hilite_current_player), HOOK(sqadd_score_change),
          HOOK(sqadd_restore_players), HOOK(sqadd_reorder_boxes), HOOK(order_changes), HOOK(get_score),
          HOOK(update_layout), HOOK(update_chat_buttons), HOOK(box_place), HOOK(box)}),
      Of("velmora/game/GameHost.h", "HallHooks", MATCH, game.hall,
         {HOOK(init), HOOK(hide), HOOK(draw_screen), HOOK(reset_rooms), HOOK(add_fix_room_tag), HOOK(waitstate),
          HOOK(smallul), HOOK(waiting_hide), HOOK(waiting_opened), HOOK(waiting_open), HOOK(sqadd_prepare_for_game),
          OPTIONAL_HOOK(minitournament_tag, BRACKET), OPTIONAL_HOOK(seproom, FRIENDLY),
          OPTIONAL_HOOK(clear_rooms, FRIENDLY)}),
      // The two question windows share the record's type: each is read on its own.
      Of("velmora/game/GameHost.h", "QuestionWindowHooks", MATCH, game.mcq,
         {HOOK(exists), HOOK(visible), HOOK(show), HOOK(hide), HOOK(dispose), HOOK(align), HOOK(start_input),
          HOOK(sqadd_show_question), HOOK(sqadd_evaluation), HOOK(sqadd_hide_question),
          OPTIONAL_HOOK(answer_arrived, MCQ_ANSWER), HOOK(mc), HOOK(show_towers)}),
      Of("velmora/game/GameHost.h", "QuestionWindowHooks", MATCH, game.tip,
         {HOOK(exists), HOOK(visible), HOOK(show), HOOK(hide), HOOK(dispose), HOOK(align), HOOK(start_input),
          HOOK(sqadd_show_question), HOOK(sqadd_evaluation), HOOK(sqadd_hide_question), HOOK(answer_arrived), HOOK(mc),
          HOOK(show_towers)}),
      Of("velmora/game/GameHost.h", "ChatHooks", MATCH, game.chat,
         {HOOK(setup), HOOK(hide), HOOK(tagproc_message), HOOK(send_buffered), HOOK(result_tag)}),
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
      {"NotificationBarApi", [] { return NotificationBarApi::Get() != nullptr; }},
      {"TutorialApi", [] { return TutorialApi::Get() != nullptr; }},
      {"MatchApi", [] { return MatchApi::Get() != nullptr; }, nullptr, FilledBy::MATCH_MODULE},
      {"StartWindowApi", [] { return StartWindowApi::Get() != nullptr; }, nullptr, FilledBy::MATCH_MODULE},
      {"InGameChatApi", [] { return InGameChatApi::Get() != nullptr; }, nullptr, FilledBy::MATCH_MODULE},
      // Its module loads with the first result window, at a match's end, which this run does not
      // reach; the result window's own test asks for it.
      {"ResultApi", [] { return ResultApi::Get() != nullptr; }, "provided when its module loads, at a match's end"},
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
// players' picks of free areas.
constexpr const char* TO_THE_MATCH = R"(match spreading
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
