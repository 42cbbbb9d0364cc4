// The client's shared state built from the game server's tags: the player record, the game
// parameters, the question categories and the switched-on features, with the handlers that turn
// each tag into them and carry out the server's signal words, and the external skins that put
// server-named images into layouts. Static: one state for the run.
//
// Every attribute is read tolerantly: a missing or damaged value takes its default, and every
// position that the server's data names is checked where it is read.
//
// The same class dispatches every server message into that state: each listen answer and each
// command answer runs the tag loop, which keeps every element as the last record of its kind
// and hands the shared-state tags to their handlers; a listen answer then selects the main
// module from the current screen, switches modules when needed and hands the message to the
// active module's processor. When the global sequencer runs out, the client tells the server
// that it is ready and hands the pending server command to the processor, so the server never
// sends the next turn before the client has shown the last one. It also offers the small
// operations that the server link and the screens share: the connection-lost window, the
// connect-wait overlay, the query text with the login token, the version text and the sound
// switches.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/Value.h"
#include "syscode/state/GameParams.h"
#include "syscode/state/MyData.h"
#include "syscode/state/QuestionCategory.h"

namespace pugi {
class xml_node;
class xml_document;
}  // namespace pugi

namespace rt {
class Clip;
class DisplayObject;
class HttpClient;
class Loop;
}  // namespace rt

namespace syscode {

class SqControl;

class Sys {
 public:
  Sys() = delete;

  /// The names of the twelve boosters, in the order of their numbers.
  static const std::vector<std::string>& HelpFieldNames();
  static constexpr const char* MYDATACHANGE = "MYDATACHANGE";
  static constexpr const char* FRIENDSCHANGED = "FRIENDSCHANGED";
  /// The game server announced new mail: open mail lists load again.
  static constexpr const char* MESSAGESCHANGED = "MESSAGESCHANGED";
  static constexpr const char* FEATURE_SEPARATE_ROOMS = "SEPROOMS";

  /// The player record; the same object for the whole run, so references to it stay valid.
  static inline MyData mydata;
  /// The raw record of the last player-data tag, stored by the tag loop.
  static inline rt::Value tag_mydata;
  static inline GameParams gameparams;
  static inline std::vector<QuestionCategory> questioncats;
  static inline rt::Value tag_qcats;
  static inline std::string features_enabled;
  static inline rt::Value tag_brokenseries;
  /// The last question and estimate-question tags, stored by the tag loop; their question text
  /// is hidden before they are read (see QuestionHiding).
  static inline rt::Value tag_question;
  static inline rt::Value tag_tipquestion;
  /// The current screen, set by the tag loop from each state tag.
  static inline std::string screen;
  /// The castle's six statue slots, each null or {type, level}: null until the village loads the
  /// badge list; the castle window hands its arrangement over here when it closes.
  static inline rt::Value castle_badges;

  /// Back to the state at the start of a run: `mydata` holds only the id -1, the rest is empty.
  static void ResetState();

  /// Rebuilds `mydata` from one player-data tag, applies the sound levels and dispatches
  /// "MYDATACHANGE".
  static void tagproc_MYDATA(const rt::Value& tag);
  /// The soldier ownership list of a hexadecimal text.
  static std::vector<int> ExplodeSoldiers(std::string_view text);

  static void tagproc_GAMEPARAMS(const rt::Value& tag);
  static void tagproc_QCATS(const rt::Value& tag);
  static void tagproc_FEATURES(const rt::Value& tag);
  /// True when `name` is a whole item of the switched-on features.
  static bool CheckFeature(std::string_view name);
  static void tagproc_NOTIFICATIONS(const rt::Value& tag);
  /// On the village screen, opens the result window in which a broken series can be saved.
  static void tagproc_BROKENSERIES(const rt::Value& tag);

  // ---- External skins: placeholders of a layout replaced by images that the server names ----

  /// By category, the placeholder registered for each slot; empty while the slot's image loads.
  static inline std::map<std::string, std::map<int, std::weak_ptr<rt::DisplayObject>>> skinsloading;
  /// By category, each requested slot's image, or null after a failed load; kept for the run.
  static inline std::map<std::string, std::map<int, std::shared_ptr<rt::DisplayObject>>> skinscache;

  /// Registers a placeholder for slot `slot` (from 1) of a category whose list names an image
  /// for it, hiding the placeholder when `hide`. Nothing for a placeholder off the display.
  static void ExternalSkin(const std::string& category, const std::shared_ptr<rt::DisplayObject>& placeholder, int slot,
                           bool hide = true);
  /// Shows the images of every slot registered for the category, loading those not yet cached.
  static void LoadSkin(const std::string& category);
  /// Takes the category's cached images off the display; holders, placeholders and cache stay.
  static void ClearSkin(const std::string& category);
  /// Replaces one placeholder by the image at the address; the parent's named reference to the
  /// placeholder then leads to the new holder, or to nothing when the image failed.
  static void SwapImage(const std::shared_ptr<rt::DisplayObject>& placeholder, const std::string& address);
  /// Puts the image, centred and unscaled, in a new holder at the placeholder's place, which is
  /// removed and hidden. Returns the holder; null when either is missing or the placeholder is
  /// off the display.
  static std::shared_ptr<rt::DisplayObject> SwapBitmap(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                       const std::shared_ptr<rt::DisplayObject>& image);

  // ---- The notification collection (built with the notification bar's producers) ----

  /// Seconds of the millisecond clock at the last web collection; 0 until the first.
  static inline double notifcollecttime = 0;
  /// Set once the weekly query has been sent or skipped for the level; kept for the run.
  static inline bool wasshown_weeklychallenge = false;
  /// Seconds until the weekly reset as last answered, and the millisecond clock of that answer.
  static inline double rlresetremaining = 0;
  static inline int64_t rlresettimeref = 0;
  /// The `data` of the last successful clan-summary query; null before.
  static inline rt::Value myclanproperties = nullptr;
  /// True from a video-available answer until a video-unavailable one.
  static inline bool videoads_ready = false;
  /// True while the video item is offered.
  static inline bool videoad_available = false;
  /// True while the core listens for the video broker's answers.
  static inline bool videoads_listening = false;

  /// Collects the bar's items; the tag loop calls it after each player-data tag while the bar exists.
  static void CollectNotifications();
  static void CheckTutorialMission();
  static void CheckFriendInvites();
  static void CheckWeeklyChallenge();
  /// The web queries of a due collection: clan summary, mail, mini quiz, advent calendar, weekly.
  static void SendNotificationQueries();
  /// Asks the video broker whether a rewarded video can be shown.
  static void QueryVideoAds();
  static void RemoveVideoadsListeners();
  static void OnMyClanPropertiesResult(rt::Value& args);
  static void CheckMailResult(rt::Value& args);
  static void OnCheckMiniQuizResult(rt::Value& args);
  static void OnAdventResult(rt::Value& args);
  static void ShowWeeklyChallenge(rt::Value& args);
  static void OnVideoAdsAvailable();
  static void OnVideoAdsUnavailable();
  /// Back to the collection's state at the start of a run.
  static void ResetNotifications();

  /// The text split at `separator`; an empty text gives one empty item.
  static std::vector<std::string> Split(std::string_view text, char separator);
  // ---- Dispatch of the server's messages ----

  /// A message with more elements than this, its header included, is not handled further.
  static constexpr int MAX_TAGS = 500;
  /// Off mobile devices a module switch shows the new module no earlier than this.
  static constexpr int64_t MODULE_SWITCH_MIN_MS = 500;
  static constexpr const char* VILLAGE_MODULE = "villagemap";
  static constexpr const char* GAME_MODULE = "velmora";
  static constexpr const char* TAGSPROCESSED = "TAGSPROCESSED";
  static constexpr const char* LOBBY_WINDOW = "lobby.Lobby";
  static constexpr const char* FRIENDLY_GAME_WINDOW = "friendlygame.FriendlyGame";
  static constexpr const char* CLAN_WINDOW = "clan.Clan";
  static constexpr const char* TOURNAMENT_WINDOW = "tournament.TournamentWin";
  static constexpr const char* REWARD_WINDOW = "reward.Reward";
  /// A reward of a video or an offer opens its window this long after it came.
  static constexpr int64_t REWARD_WINDOW_DELAY_MS = 1000;
  /// The sound bits of `sndvol` that the settings' two switches toggle.
  static constexpr int64_t SOUND_EFFECTS_MASK = 255;
  static constexpr int64_t SOUND_MUSIC_MASK = 3840;

  /// The global sequencer "GSQC"; made by `Init`.
  static inline std::shared_ptr<SqControl> gsqc;
  /// The active main module: "" until the first switch and during a switch's loading.
  static inline std::string activemodule;
  static inline std::string prevscreen;
  static inline int64_t playersonline = 0;
  static inline bool wasstatetag = false;
  /// Runs once after the tags of the next listen message; armed by each connect.
  static inline std::function<void()> firstdatafunc;
  static inline int64_t frames = 0;
  static inline bool connection_lost_visible = false;
  static inline rt::Value tag_state, tag_cmd, tag_shutdown, tag_wrongq, tag_activeseproom, tag_waitstate;
  static inline rt::Value tag_levelchange, tag_division, tag_reward;
  /// Element 0 is the chosen `TOURNAMENT` of the last message that held any.
  static inline rt::Value tag_tournament = rt::Value::MakeList();
  static inline bool villageautplaytutorial = false, villageautplaytutorialmission = false;
  static inline bool codegame = false, codereg = false, codeclan = false;
  static inline std::string codegamecode;

  /// Once, first of the start-up: resets the state, starts the server link on `http` and
  /// `loop` (which must outlive it, until `Shutdown`), and makes the global sequencer.
  static void Init(rt::HttpClient& http, rt::Loop& loop);
  /// Stops the link and forgets everything, as before `Init`.
  static void Shutdown();
  /// The shared state of the start of a run, and the dispatch's records emptied.
  static void Reset();

  /// The stage's frame event: counts the frame, then one frame of the display mirroring.
  static void OnUpdateFrame();
  /// The stage's resize event: the mirroring, the windows and the overlays take the new size.
  static void OnStageResize();
  static void ProcessDataXML(const pugi::xml_node& xml);
  static void ProcessCMDAnswer(const pugi::xml_node& xml);
  /// The tag loop; false when the message was too long and the communication stopped.
  static bool ProcessXMLTags(const pugi::xml_node& xml);
  static void ClearPerMessageTags();
  static void tagproc_STATE(const rt::Value& tag);
  static void ActivateModule(const std::string& name, const pugi::xml_node& xml);
  /// Calls a processor function of the active module; false, after stopping the
  /// communication, when the module has no processor or the processor no such function.
  static bool CallProcessorFunction(const std::string& function, const pugi::xml_node* xml = nullptr);
  static void HandleCommandResult(int code);
  static void SqFinished();
  static void ProcessCommandTag();
  /// The main module that a screen belongs to.
  static std::string ModuleOfScreen(const std::string& screen);
  /// Whether the screen is one of the waiting hall's: "WAIT", "MINITOUR" or "TOURNAMENT".
  static bool InWaitingHall(const std::string& screen);

  // ---- Operations shared by the server link and the screens ----

  static void CommunicationStopped(const std::string& message);
  static void ShowConnectWait();
  static void HideConnectWait();
  /// `record` (a new empty one when null) gets the login token as `stoc`, and `rnd` with
  /// `addrnd`; gives the pairs percent-encoded and joined by "&". The token is never traced.
  static std::string FormatGetParamsStoc(rt::Value* record = nullptr, bool addrnd = false);
  static std::string FunnelVersion();
  /// Clears the mask's bits of `sndvol` when any is set, else sets them all, and tells the
  /// server; gives the new value.
  static int64_t ToggleSound(int64_t mask);
  /// The full-screen switch of a screen (a clip: frame 1 for the window, 2 for the full screen):
  /// hidden where the program cannot switch, else showing the state it is in, a tap switching.
  static void SetupFullScreenButton(rt::Clip& button);
  /// Leaves a full screen that the player entered with such a switch; the full screen chosen
  /// for the whole game (at start or with F11) stays. Sets the switch up again when given.
  static void ExitFullscreen(rt::Clip* button = nullptr);

 private:
  /// Where the chat, lobby and tournament tags of one message go, fixed before its tags are read.
  struct TagTargets {
    bool lobby = false;
    bool tournament = false;
  };
  static void HandleTag(const std::string& name, const rt::Value& tag, const TagTargets& targets);
  static void RouteChat(const rt::Value& tag, const TagTargets& targets);
  /// Hands a tag to the open window that takes it; nothing while its module provides no taker.
  static void HandToWindow(const std::string& window, const std::string& element, const rt::Value& tag);
  static void HandleReward(const rt::Value& tag);
  /// Whether the screen lies outside a match.
  static bool OutsideMatch(const std::string& screen);
  static void ChooseTournament(const rt::Value& tournaments);
  static void FinishSwitch(const std::string& name, int64_t started,
                           const std::shared_ptr<pugi::xml_document>& message);
  static void InstallHosts();
};

}  // namespace syscode
