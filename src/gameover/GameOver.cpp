/*
 * Runs the window that shows the result of a match, on a frame chosen by the type of game. Prepare
 * reads the match's tag, settles the type, the tabs and the chat, and calls Draw, which jumps to
 * the frame, loads the records it needs and hands over to that frame's own drawing method. Hide is
 * the way out, with a detour through a video offer when a video has been announced, and AfterClose
 * then stops the timers and reports the end of the match. Static members hold the window and its
 * last results, so tag handlers and the result interface can reach them without a window.
 */
#include "gameover/GameOver.h"

#include <algorithm>
#include <utility>

#include "gameover/GameOverChat.h"
#include "gameover/GameOverHost.h"
#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/MatchApi.h"
#include "syscode/api/MiniTournamentApi.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/ResultApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/CustomEvent.h"
#include "syscode/platform/Platform.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/missions/MissionList.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"

namespace gameover {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr const char* CEREMONY_MASTER = "CEREMONY_MASTER";
constexpr const char* MOOD_DEFAULT = "DEFAULT";
// Stage events shared with the video broker: AfterOpen sends the query, the availability event is
// the answer it listens for, and AfterClose sends the start.
constexpr const char* VIDEO_AVAILABLE = "VIDEOAD_VIDEO_AVAILABLE";
constexpr const char* VIDEO_QUERY = "VIDEOAD_QUERY_VIDEO";
constexpr const char* VIDEO_START = "VIDEOAD_START_VIDEO";
constexpr int64_t SECOND_MS = 1000;
/// The level tips of levels 1 to 10.
constexpr int LEVEL_TIPS[] = {10, 13, 11, 14, 6, 12, 0, 4, 5, 15};

// The window, and the widgets of the base UI that its layout places under its own names.
const syscode::WinRegistration<GameOver> WINDOW(GameOver::SYMBOL);
// These objects are never read; constructing them is what registers the classes, so they are not
// dead code.
const rt::SymbolClasses::Registration<uibase::HeaderTabs> TABS("gameover.GoTabs");
const rt::SymbolClasses::Registration<uibase::VuzoIconset> ICONS("gameover.GoIcons");
const rt::SymbolClasses::Registration<uibase::List> DIVISION("gameover.DivisionLines");
const rt::SymbolClasses::Registration<GameOverChat> CHAT(GameOverChat::SYMBOL);

/// The match's news for the result window: the chat lines of after the match, the mini tournament.
class MatchNews final : public syscode::ResultApi {
 public:
  void TakeMessage(const rt::Value& tag) override { GameOverChat::tagproc_MESSAGE(tag); }
  void TakeMiniTournament(const rt::Value& tag) override { GameOver::tagproc_MINITOUR(tag); }
  // Reading the gain also resets it to 0, so the same match can't be counted twice.
  double TakeLastXpChange() override { return std::exchange(GameOver::lastxpchange, 0); }
  MiniTournamentResult LastMiniTournament() const override {
    return {GameOver::mt_round, GameOver::data.PlaceOf(GameOver::data.iam), GameOver::data.mt_prize_xp};
  }
};
// The object is built on the first call, so it is ready when NEWS_PROVIDED is initialised below,
// and it lives until the program ends, as the pointer handed to ResultApi requires.
MatchNews& TheNews() {
  static MatchNews news;
  return news;
}
const bool NEWS_PROVIDED = [] {
  syscode::ResultApi::Provide(&TheNews());
  return true;
}();

}  // namespace

double GameOver::Level() { return Sys::mydata.xplevel; }

GameOverRecord GameOver::GetGameOverData() { return GameOverData::FromProperties(prop, Sys::mydata); }

// Relies on the broken series still held in Sys. AfterClose drops it, so the record has to be
// taken while the window is open.
GameOverRecord GameOver::GetLastGameOverData() {
  return GameOverData::SaveRecord(prop, Sys::tag_brokenseries, Sys::mydata);
}

void GameOver::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  // This shared pointer keeps the window reachable for the static tag handlers until AfterClose
  // lets it go.
  mc = std::static_pointer_cast<GameOver>(shared_from_this());
  prop = properties ? properties->values["prop"] : rt::Value();
  const rt::Value& tag = prop["tag"];
  syscode::DBG::Trace("GAMEOVER.Prepare " + Util::StringVal(prop["type"]));
  istutorialplaying = Util::NumberVal(tag["TUTORIAL"]) == 1;
  issaving = prop["save"].Bool() || Util::NumberVal(prop["save"]) != 0;
  // The next step of the series, capped at the last booster: a `shlevel` of 0 gives "1", and a
  // level at or above SERIES_BOOSTERS gives SERIES_BOOSTERS itself. The text completes names such
  // as "SERIES1".
  serialframeid = std::to_string(std::min(syscode::ToInt<int>(Sys::mydata.shlevel + 1), SERIES_BOOSTERS));

  // The chat page continues the chat of the match where the player may chat.
  syscode::MatchApi* match = syscode::MatchApi::Get();
  chat_visible = false;
  if (match && Sys::screen != "VILLAGE") {
    const syscode::MatchSeat* o1 = match->SeatOf(match->myopp1());
    const syscode::MatchSeat* o2 = match->SeatOf(match->myopp2());
    const syscode::MatchSeat* me = match->SeatOf(match->iam());
    // Both opponents must be known for this to hold; with one seat missing the chat is not ruled
    // out here.
    const bool tworobots = o1 && o2 && o1->id <= -1 && o2->id <= -1;
    const bool competition = match->roomtype() == "C" && !Sys::mydata.chatban && Sys::mydata.Unlocked(3);
    const bool friendly = match->roomtype() == "F" && me && me->chatstate == 0;
    chat_visible = !tworobots && (competition || friendly);
  }
  if (auto chat = std::dynamic_pointer_cast<GameOverChat>(Part("PAGE.CHAT"))) {
    chat_ = chat;
    if (chat_visible) {
      Imitation::GotoFrame(*chat, 1);
      chat->Init(GameOverChat::TakeInGameBuffer());
    }
  }
  // Must follow the block above: the chat page takes over the match's buffer first, and only then
  // is the chat of the match removed. It also runs when the page shows no chat.
  GameOverChat::RemoveInGameChat();

  tabs = {1, 2, 3, 4, 5, 6, MISSIONS_PAGE, CHAT_PAGE};
  gametype = "NORMAL";
  LoadMyClanProperties();
  // The first test that fits decides, so a mini tournament is never taken for a friendly or long
  // game. The TOURNAMENT test below stands apart and overrides them all. NORMAL and LONG share the
  // COMPETITION frame.
  if (Util::NumberVal(tag["MINITOUR"]) != 0) {
    gametype = "MINITOURNAMENT";
    // An empty list tells Draw to hide the page and the tab strip.
    tabs.clear();
  } else if (Util::NumberVal(tag["ROOMID"]) >= FRIENDLY_ROOMS) {
    gametype = "FRIENDLY";
  } else if (Util::NumberVal(tag["RULES"]) == 0) {
    gametype = "LONG";
  }
  if (Util::NumberVal(tag["TOURNAMENT"]) != 0) gametype = "TOURNAMENT";

  // A series to be saved comes before the type of game, whatever that is.
  if (issaving)
    Draw(BROKEN);
  else if (gametype == "MINITOURNAMENT")
    Draw(MINITOURNAMENT);
  else if (gametype == "TOURNAMENT")
    Draw(TOURNAMENT);
  else if (gametype == "FRIENDLY")
    Draw(FRIENDLY);
  else
    Draw(COMPETITION);
  // A division whose players are known draws its avatars over the next frames, out of sight;
  // the window opens once they are all there, as it would have with them drawn now, and its
  // images are not made in the frames that draw them.
  divisionwait_ = properties && divisionsight_.Waiting();
  if (divisionwait_) properties->waitfordata = true;
}

void GameOver::Draw(const std::string& label) {
  // Movement left from the old frame is stopped before the jump, so it can't go on changing parts
  // that the new frame lays out.
  Util::StopAllChildrenMov(this);
  if (auto page = Part("PAGE")) rt::Tween::KillTweensOf(page.get(), rt::Tween::Scope::Subtree);
  framelabel = label;
  Imitation::GotoFrame(*this, label);
  // The records are loaded before the drawing methods below, which read `data` and `save` without
  // loading them.
  if (label == BROKEN && issaving) {
    data = GetGameOverData();
    save = GetLastGameOverData();
  } else if (label == COMPETITION) {
    data = GetGameOverData();
    lastxpchange = data.XpGain();
  } else if (label == FRIENDLY || label == MINITOURNAMENT || label == TOURNAMENT) {
    data = GetGameOverData();
  } else if (label == SERIAL) {
    save = GetLastGameOverData();
  } else if (label == SAVE) {
    // Nothing is loaded for this frame: `save` is used as an earlier frame left it.
    lastxpchange = save.XpGain();
  }
  if (label == COMPETITION) DrawCompetition();
  if (label == BROKEN) DrawBroken();
  if (label == SERIAL) DrawSerial();
  if (label == SAVE) DrawSave();
  if (label == FRIENDLY) DrawFriendly();
  if (label == MINITOURNAMENT) DrawMinitournament();
  if (label == TOURNAMENT) DrawTournament();
  // A window without tabs (a minitournament's) shows no page and no tab strip.
  ShowPart("PAGE", !tabs.empty());
  ShowPart("TABS", !tabs.empty());
  if (!tabs.empty()) SetActivePage(label == SERIAL ? 4 : 1);
  if (istutorialplaying && tabsdrawn_) {
    if (auto strip = std::dynamic_pointer_cast<uibase::HeaderTabs>(Part("TABS"))) strip->Freeze();
  }
  Imitation::UpdateAll(this);
}

void GameOver::ShowTotal(const GameOverRecord& record) {
  SetText("INFO", Lang::Get("total_xp") + "\n+" + record.xp + " " + Lang::Get("xp"));
}

void GameOver::ShowLevelTip() {
  // Level 3 reads LEVEL_TIPS[2], which is 11, and shows "waiting_game_tip_11". A level outside the
  // range clears the text. TIP_LEVELS must not exceed the ten entries of the table.
  const int level = static_cast<int>(Level());
  if (level >= 1 && level <= static_cast<int>(TIP_LEVELS))
    SetLangText("INFOLESSTEN", "waiting_game_tip_" + std::to_string(LEVEL_TIPS[level - 1]));
  else
    SetText("INFOLESSTEN", "");
}

// Leaves the layout alone above the tip levels. Callers run it after filling the texts and the
// division, because it hides some of what they have just drawn.
void GameOver::ApplyLowLevelLayout() {
  if (Level() >= TIP_LEVELS + 1) return;
  for (const char* hidden : {"DIVISIONLIST", "LEAGUE", "BUBBLE", "INFO"}) ShowPart(hidden, false);
  ShowPart("BUBBLELESSTEN", true);
  ShowPart("INFOLESSTEN", true);
  // The page and the ceremony master move into the space of the division panel where the art
  // has them beside it: as far as the art's mark `PAGELOW` stands from the page.
  auto page = Part("PAGE");
  auto mark = Part("PAGELOW");
  if (!page || !mark) return;
  // Taken once before the loop, since the loop moves PAGE itself. With the mark at 260 and the
  // page at 200, all three parts go 60 to the right; once PAGE stands on the mark, another run
  // shifts by 0.
  const double shift = mark->X() - page->X();
  for (const char* moved : {"NPC", "PAGE", "PAGEBG"})
    if (auto part = Part(moved)) part->SetX(part->X() + shift);
}

void GameOver::DrawCompetition() {
  // The parts are put back to a known state first, and the branches below then hide the button
  // that isn't wanted.
  ShowPart("BUBBLELESSTEN", false);
  ShowPart("INFOLESSTEN", false);
  ShowPart("BUTTONPANEL.BTNOK", true);
  ShowPart("BUTTONPANEL.BTNCELEBRATE", true);
  if (Level() > TIP_LEVELS)
    ShowTotal(data);
  else
    ShowLevelTip();
  const bool first = GameOverData::Field(prop["tag"], "XPPL", 0) == 1;
  // One button is left in each case. The tutorial comes first, then the celebration of an XPPL of
  // 1 where CheckGamePost allows it, then the plain OK.
  if (istutorialplaying) {
    SetButton("BUTTONPANEL.BTNCELEBRATE", "tut_btn_next", &GameOver::StepTutorial);
    ShowPart("BUTTONPANEL.BTNOK", false);
    tutorialindex = 0;
    ShowTutorialText();
  } else if (first && CheckGamePost()) {
    SetButton("BUTTONPANEL.BTNCELEBRATE", "celebrate", &GameOver::Hide);
    ShowPart("BUTTONPANEL.BTNOK", false);
  } else {
    SetButton("BUTTONPANEL.BTNOK", "ok", &GameOver::Hide);
    ShowPart("BUTTONPANEL.BTNCELEBRATE", false);
  }
  // Drawn before the low-level layout, which hides this list again for beginners.
  if (Part("DIVISIONLIST")) DrawDivision();
  ApplyLowLevelLayout();
  PlayResultVoice();
  ShowCharacter("NPC", CEREMONY_MASTER, MOOD_DEFAULT);
}

void GameOver::PlayResultVoice() {
  const double share = GameOverData::Field(prop["tag"], "XPPP", 0);
  std::string voice;
  // The higher share is tested first, so for a winner 100 gives the full map, 62 a glorious
  // victory and 30 a plain one. A third place with a share of 0 counts as destroyed, and a place
  // outside 1 to 3 stays silent.
  if (data.place == 1)
    voice = share >= 100 ? "voice_full_map_victory" : share >= 50 ? "voice_glorious_victory" : "voice_victory";
  else if (data.place == 2)
    voice = "voice_you_came_in_second";
  else if (data.place == 3)
    voice = share == 0 ? "voice_you_have_been_destroyed" : "voice_you_are_the_last";
  if (!voice.empty()) syscode::Sounds::PlayVoice(voice);
}

void GameOver::DrawBroken() {
  if (Part("INFO")) ShowTotal(data);
  if (istutorialplaying) {
    // The same button first steps through the tutorial; StepTutorial gives it its way on to
    // DrawSerial at the last text.
    SetButton("BUTTONPANEL.BTNOK", "tut_btn_next", &GameOver::StepTutorial);
    tutorialindex = 0;
    ShowTutorialText();
  } else {
    SetButton("BUTTONPANEL.BTNOK", "ok", &GameOver::DrawSerial);
  }
  ShowCharacter("SERIAL", "SERIES" + serialframeid, MOOD_DEFAULT);
  ShowCharacter("NPC", CEREMONY_MASTER, MOOD_DEFAULT);
  SetLangText("PIRATE_TXT", "i_have_an_offer");
}

void GameOver::DrawSave() {
  ShowPart("BUBBLELESSTEN", false);
  ShowPart("INFOLESSTEN", false);
  if (Level() > TIP_LEVELS)
    ShowTotal(save);
  else
    ShowLevelTip();
  ShowCharacter("SERIAL", "SERIES" + serialframeid, MOOD_DEFAULT);
  SetButton("BUTTONPANEL.BTNOK", "ok", &GameOver::Hide);
  if (Part("DIVISIONLIST")) DrawDivision();
  ApplyLowLevelLayout();
}

void GameOver::DrawFriendly() {
  SetButton("BTNOK", "ok", &GameOver::Hide);
  SetLangText("INFO", data.PlaceOf(data.iam) == 1 ? "friendly_game_info_win" : "friendly_game_info");
  SetLangText("INFO2", "friendly_game_info2");
  ShowCharacter("NPC", CEREMONY_MASTER, MOOD_DEFAULT);
  ShowCharacter("SERIAL", "VETERAN", MOOD_DEFAULT);
}

void GameOver::DrawMinitournament() {
  SetButton("BTNOK", "ok", &GameOver::Hide);
  const rt::Value& tag = prop["tag"];
  minitournament_tag = tag;
  // Set before the calls at the end, because DrawMinitournamentState and DrawTrophies both read
  // the round from this member.
  mt_round = syscode::IntVal<int32_t>(tag["MTROUND"]);
  const bool finished = Util::NumberVal(tag["MTFINISHED"]) != 0;
  const int place = data.PlaceOf(data.iam);
  SetLangText("MT_TITLE", "minitournament");
  // The text looks ahead to the next round: round 2 leads to the final, round 3 is the final and
  // names the place, and the remaining case speaks of the semifinal.
  if (mt_round == 2)
    SetLangText("INFO", finished ? "you_are_off_this_minitournament" : "minitournament_you_in_final");
  else if (mt_round == 3)
    SetLangText("INFO", "minitournament_msg_place_" + std::to_string(place));
  else
    SetLangText("INFO", finished ? "you_are_off_this_minitournament" : "minitournament_you_in_semifinal");
  ShowCharacter("NPC", CEREMONY_MASTER, MOOD_DEFAULT);
  DrawMinitournamentState();
  DrawTrophies(place, finished);
}

void GameOver::DrawMinitournamentState() {
  const rt::Value& bracket = prop["minitournamentwin"];
  if (!bracket || bracket.IsNull()) return;
  ShowPart("MTOURSTATE", true);
  // The record names the bracket's class; its state is the bracket's own, asked of it.
  const syscode::MiniTournamentApi* window = syscode::MiniTournamentApi::Get();
  // Without a bracket window the state counts as 0, which the test below takes as still running.
  const int state = window ? window->State() : 0;
  // After round 1 with state 0 the text is "minitournament_soon_2". After round 3 the finished
  // frame shows whatever the state says.
  if (state <= 2 && mt_round < 3) {
    GotoFrameOf("MTOURSTATE", "GAMESRUNNING");
    SetLangText("MTOURSTATE.INFO", "minitournament_soon_" + std::to_string(mt_round + 1));
  } else {
    GotoFrameOf("MTOURSTATE", "FINISHED");
    SetLangText("MTOURSTATE.CAPTION", "minitournament_finished");
  }
}

void GameOver::DrawTrophies(int place, bool finished) {
  if (mt_round == 3) {
    GotoFrameOf("TROPHIES", "WIN");
    // A place below 1 still lands on the first frame of the cup.
    GotoFrameOf("TROPHIES.CUP", std::max(place, 1));
  } else if (finished) {
    GotoFrameOf("TROPHIES", "OUT");
    SetLangText("TROPHIES.OUTTEXT", "try_next_time");
    SetLangText("TROPHIES.C_YOURPLACE", "your_place");
    std::string places;
    // The ranges follow from tables of three. Round 1 has 27 players at nine tables: the nine
    // winners go on, the seconds share 10-18 and the thirds 19-27. Round 2 has three tables, so
    // the seconds share 4-6 and the thirds 7-9. Another place leaves the text empty.
    if (mt_round == 1) places = place == 2 ? "10-18" : place == 3 ? "19-27" : "";
    if (mt_round == 2) places = place == 2 ? "4-6" : place == 3 ? "7-9" : "";
    SetText("TROPHIES.YOURPLACE", places);
  } else {
    GotoFrameOf("TROPHIES", "NOTFINISHED");
    bool any = false;
    for (int c = 1; c <= 3; ++c) {
      const std::vector<std::string>& cups = Sys::mydata.mtcups;
      // The list may hold fewer than three entries; a missing cup counts as 0.
      const double count = static_cast<size_t>(c - 1) < cups.size() ? Util::NumberVal(rt::Value(cups[c - 1])) : 0;
      any = any || count > 0;
      SetText("TROPHIES.C" + std::to_string(c), Util::NumberToText(count));
      GotoFrameOf("TROPHIES.ICON" + std::to_string(c), count > 0 ? 1 : 2);
    }
    SetLangText("TROPHIES.CAPTION", any ? "your_trophies" : "collect_trophies");
  }
}

void GameOver::DrawTournament() {
  tournamentcountdown = TOURNAMENT_CLOSE_SECONDS;
  // No language text is set, because the caption of this button is the time left, renewed by each
  // tick.
  SetButton("BTNOK", "", &GameOver::Hide);
  if (auto* button = ButtonAt("BTNOK")) button->SetCaption(Util::FormatRemaining(tournamentcountdown));
  countdown_ = rt::Loop::Current().Every(SECOND_MS, rt::Bind(this, &GameOver::OnTournamentTick));
  const rt::Value& tournaments = Sys::tag_tournament;
  SetText("INFO", tournaments.IsList() && tournaments.Size() > 0 ? Util::StringVal(tournaments[0]["TITLE"]) : "");
  ShowCharacter("NPC", CEREMONY_MASTER, MOOD_DEFAULT);
}

void GameOver::OnTournamentTick() {
  --tournamentcountdown;
  if (auto* button = ButtonAt("BTNOK")) button->SetCaption(Util::FormatRemaining(std::max(tournamentcountdown, 0)));
  if (tournamentcountdown <= 0) {
    // The timer is cancelled before Hide, so no further tick can ask for closing again.
    countdown_.Cancel();
    Hide();
  }
}

void GameOver::tagproc_MINITOUR(const rt::Value& tag) {
  // The tag is kept even when no window shows the tournament. An open one redraws only its state
  // panel, not the trophies or texts.
  minitournament_tag = tag;
  if (mc && mc->framelabel == MINITOURNAMENT) mc->DrawMinitournamentState();
}

// Allows the celebration only for games outside friendly rooms and tournaments of either kind, on
// the sites and logins accepted below.
bool GameOver::CheckGamePost() {
  const rt::Value& tag = prop["tag"];
  if (!tag || tag.IsNull()) return false;
  const rt::Value& page = syscode::Config::pageparams;
  // The setting must be the number 1; the text "1" doesn't pass.
  if (!(page["postenabled"].IsNumber() && page["postenabled"].Number() == 1)) return false;
  const std::string& site = syscode::Config::siteid;
  if (site == "pl" || site == "ru") return false;
  const std::string& login = syscode::Config::loginsystem;
  if (login != "FACE" && login != "MAIL") return false;
  return Util::NumberVal(tag["ROOMID"]) < FRIENDLY_ROOMS && Util::NumberVal(tag["MINITOUR"]) == 0 &&
         Util::NumberVal(tag["TOURNAMENT"]) == 0;
}

void GameOver::LoadMyClanProperties() {
  rt::Value query = rt::Value::MakeRecord();
  const std::string address = "client_clans.php?" + Sys::FormatGetParamsStoc(&query, true);
  rt::Value body = rt::Value::MakeRecord(
      {{"cmd", "alliance"}, {"social_friends", Util::StringVal(syscode::Config::pageparams["social_friends"])}});
  // The answer comes later, perhaps after the window has closed. The handler captures no window
  // and fills only static data, so that does no harm. An answer without arguments is passed on as
  // an empty value and counts as a failure.
  syscode::JsQuery::Load([](rt::Value& args) { SetMyClanProperties(args.Size() > 0 ? args[0] : rt::Value()); },
                         rt::Value::MakeList(), address, body);
}

void GameOver::SetMyClanProperties(const rt::Value& answer) {
  // The back end's success carries the error 0; any other error is a failure.
  if (answer.IsRecord() && Util::NumberVal(answer["error"]) == 0 && answer["data"].IsRecord())
    clanprop = answer["data"];
  else
    clanprop = rt::Value::MakeRecord();
}

// Moves to the next text, its tab and its page together. The index counts from 0, so index 1 goes
// with page 2. At the last text the method stops advancing, and the buttons have been given their
// real actions.
void GameOver::StepTutorial() {
  if (tutorialindex + 1 >= TUTORIAL_TEXTS) return;
  ++tutorialindex;
  ShowTutorialText();
  auto strip = std::dynamic_pointer_cast<uibase::HeaderTabs>(Part("TABS"));
  if (strip) {
    // The callback is removed before the tab is set below, so the change of tab doesn't call back
    // into the window, and the strip is frozen against the player's own clicks.
    strip->callback = nullptr;
    strip->Freeze();
    tabsfrozen_ = true;
    if (tabsdrawn_)
      if (auto tab = strip->TabClip(tutorialindex + 1)) strip->SetActiveTab(tab);
  }
  // The texts after the first go with the bonus pages, the seventh with the missions.
  const int tab = tutorialindex + 1 == TUTORIAL_TEXTS ? 7 : tutorialindex + 1;
  SetActivePage(tab);
  if (tutorialindex + 1 == TUTORIAL_TEXTS) {
    // The competition frame ends the tutorial by closing through this button, while the broken
    // series goes on through BTNOK. On the competition frame BTNOK is hidden, so giving it an
    // action there changes nothing visible.
    if (Part("BUTTONPANEL.BTNCELEBRATE")) SetButton("BUTTONPANEL.BTNCELEBRATE", "ok", &GameOver::Hide);
    if (Part("BUTTONPANEL.BTNOK")) SetButton("BUTTONPANEL.BTNOK", "ok", &GameOver::DrawSerial);
  }
}

// The number is appended after a fixed 0, so index 0 asks for "tut_gameover_s00" and index 2 for
// "tut_gameover_s02".
void GameOver::ShowTutorialText() { SetLangText("INFO", "tut_gameover_s0" + std::to_string(tutorialindex)); }

void GameOver::AfterOpen() {
  // The level equal to TIP_LEVELS is already allowed a video, although the layouts above still
  // treat it as a beginner's.
  const bool allowed = !syscode::Config::ios && Util::StringVal(prop["type"]) == "GAME" && gametype != "TOURNAMENT" &&
                       gametype != "MINITOURNAMENT" && Level() >= TIP_LEVELS;
  if (!allowed) return;
  // The listener is kept in a member because Hide needs the same pointer to remove it. It is added
  // before the query goes out, so an answer given during the dispatch isn't missed.
  videolistener_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &GameOver::OnVideoAvailable));
  Imitation::AddStageEventListener(VIDEO_AVAILABLE, videolistener_);
  // The video broker answers for the player named in the query.
  syscode::CustomEvent query(VIDEO_QUERY, rt::Value::MakeRecord({{"userid", Sys::mydata.id}}));
  Imitation::DispatchStageEvent(VIDEO_QUERY, &query);
  Util::ExternalCall("TrackState", rt::Value::MakeList({"GAMEOVER_REQUEST", ""}));
}

void GameOver::OnVideoAvailable() {
  // The broker may answer more than once; only the first answer is recorded and reported.
  if (videoad_available) return;
  videoad_available = true;
  Util::ExternalCall("TrackState", rt::Value::MakeList({"GAMEOVER_RESPONSE", ""}));
}

// May run twice for one window. If a video is available, the first call clears that flag and shows
// the offer instead of closing; the next call, from either button of the offer, finds the flag
// cleared and closes the window.
void GameOver::Hide() {
  divisionwait_ = false;
  divisionsight_.Stop();
  if (videolistener_) Imitation::RemoveStageEventListener(VIDEO_AVAILABLE, videolistener_);
  if (auto missions = std::dynamic_pointer_cast<uibase::MissionList>(Part("PAGE.MISSION_LIST"))) missions->Destroy();
  if (videoad_available) {
    videoad_available = false;
    videoad_play = false;
    ShowVideoOffer();
    return;
  }
  syscode::WinMgr::CloseWindow(this);
}

void GameOver::ShowVideoOffer() {
  // This frame is entered without Draw, so the label is set here; otherwise tagproc_MINITOUR would
  // go by the frame shown before.
  framelabel = VIDEOAD;
  Imitation::GotoFrame(*this, VIDEOAD);
  ShowPart("TABS", false);
  ShowPart("PAGE", false);
  ShowCharacter("NPC", "PROFESSOR", MOOD_DEFAULT);
  SetLangText("INFO", "gameover_videoad_text");
  SetButton("BTNSKIP", "bank_cancel_videoad_skip", &GameOver::Hide);
  if (auto* get = ButtonAt("BTNGET")) {
    get->SetLang("bank_cancel_videoad_get");
    get->AddEventClick(rt::Bind(this, [this] {
      // Must be set before Hide, since closing the window leads to AfterClose, which reads it. The
      // skip button goes straight to Hide and leaves it false.
      videoad_play = true;
      Hide();
      Util::ExternalCall("TrackState", rt::Value::MakeList({"GAMEOVER_START", ""}));
    }));
  }
  Util::ExternalCall("TrackState", rt::Value::MakeList({"GAMEOVER_OFFER", ""}));
  Imitation::UpdateAll(this);
}

void GameOver::AfterClose() {
  divisionwait_ = false;
  divisionsight_.Cancel();
  // The way out of the match: the notification bar, hidden through it, gets ready to show.
  if (auto* bar = syscode::NotificationBarApi::Get()) bar->PrepareAhead();
  // The offer to save the series ends with this window; the next one must not find the old tag.
  Sys::tag_brokenseries = nullptr;
  Sys::ExitFullscreen();
  GameOverChat::Remove();
  const bool match = Util::StringVal(prop["type"]) == "GAME";
  rt::XmlAttributes attributes;
  if (videoad_play) {
    // On a phone the village plays the video once the closing command has brought it back.
    if (auto* village = syscode::VillageApi::Get(); village && syscode::Config::mobile) {
      // The attribute travels with CLOSEGAME below and names the village as the place to return
      // to. Elsewhere the video is started at once through the stage event.
      village->StartVideoAdWhenShown();
      attributes = rt::XmlAttributes{{"WH", "VILLAGE"}};
    } else {
      if (village) village->PauseForVideo();
      syscode::Platform::silentactivate = true;
      Imitation::DispatchStageEvent(VIDEO_START);
    }
  } else if (!syscode::Config::mobile && match && gametype != "MINITOURNAMENT" && gametype != "TOURNAMENT" &&
             Level() >= TIP_LEVELS) {
    Util::ExternalCall("client_RotatePreroll", rt::Value::MakeList({"GAMEOVER"}));
  }
  // The window can be closed before a tournament's countdown has run out, and its tick must not
  // fire afterwards.
  countdown_.Cancel();
  if (match) syscode::Comm::SendCommand("CLOSEGAME", attributes);
  // Only its own reference is dropped, as another window may already have taken the place. It
  // comes last because this may be the reference that keeps the object alive.
  if (mc.get() == this) mc = nullptr;
}

// ---- Helpers over the layout ----

std::shared_ptr<rt::DisplayObject> GameOver::Part(const std::string& path) const { return Find(path); }

// A part missing from the current frame is passed over. For the bubble texts the field is moved
// within its box: a height of 80 with 50 of text gives 15, and a text taller than the box starts
// at 0.
void GameOver::SetText(const std::string& path, const std::string& text) const {
  auto part = Part(path);
  if (auto field = Util::FieldOf(part)) {
    field->SetText(text);
    // The texts of the bubbles stand in the middle of their box, however many lines they take.
    if (path == "INFO" || path == "INFO2" || path == "INFOLESSTEN" || path == "PIRATE_TXT")
      field->SetY(std::max(0.0, (field->Height() - field->TextHeight()) / 2));
    // Outlined texts are drawn as cached pictures: draw them anew.
    Imitation::FreeBitmapAll(part.get());
    Imitation::UpdateAll(part.get());
  }
}

void GameOver::SetLangText(const std::string& path, const std::string& id) const { SetText(path, Lang::Get(id)); }

void GameOver::ShowPart(const std::string& path, bool visible) const {
  if (auto part = Part(path)) part->SetVisible(visible);
}

uibase::Button* GameOver::ButtonAt(const std::string& path) const {
  return dynamic_cast<uibase::Button*>(Part(path).get());
}

// A button the frame doesn't have is skipped, so callers need not check. An empty `langid` leaves
// the caption as it is.
void GameOver::SetButton(const std::string& path, const std::string& langid, void (GameOver::*action)()) {
  uibase::Button* button = ButtonAt(path);
  if (!button) return;
  if (!langid.empty()) button->SetLang(langid);
  button->AddEventClick(rt::Bind(this, action));
}

void GameOver::GotoFrameOf(const std::string& path, const rt::Value& frame) const {
  auto clip = std::dynamic_pointer_cast<rt::Clip>(Part(path));
  if (!clip) return;
  // A text is taken as a frame label and anything else as a frame number, so callers may pass
  // "WIN" as well as a place.
  if (frame.IsText())
    Imitation::GotoFrame(*clip, frame.Text());
  else
    Imitation::GotoFrame(*clip, syscode::IntVal(frame));
}

void GameOver::ShowCharacter(const char* child, const std::string& name, const std::string& mood) {
  if (auto character = std::dynamic_pointer_cast<uibase::VuzoCharacters>(Part(child))) character->Set(name, mood);
}

}  // namespace gameover
