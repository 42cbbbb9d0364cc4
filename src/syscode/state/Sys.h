// The client's shared state built from the game server's tags: the player record, the game
// parameters, the question categories and the switched-on features, with the handlers that turn
// each tag into them and carry out the server's signal words, and the external skins that put
// server-named images into layouts. Static: one state for the run.
//
// Every attribute is read tolerantly: a missing or damaged value takes its default, and every
// position that the server's data names is checked where it is read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/Value.h"
#include "syscode/state/GameParams.h"
#include "syscode/state/MyData.h"
#include "syscode/state/QuestionCategory.h"

namespace rt {
class DisplayObject;
}  // namespace rt

namespace syscode {

class Sys {
 public:
  Sys() = delete;

  /// The names of the twelve boosters, in the order of their numbers.
  static const std::vector<std::string>& HelpFieldNames();
  static constexpr const char* MYDATACHANGE = "MYDATACHANGE";
  static constexpr const char* FRIENDSCHANGED = "FRIENDSCHANGED";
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
};

}  // namespace syscode
