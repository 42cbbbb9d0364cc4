// The one place through which the client reaches what differs between its builds: the mobile
// build forwards to its platform layer, the desktop and browser builds answer on their own.
// It also owns the client's reaction to the back key and to the program going to the
// background and coming back, and the crediting of store purchases on the web back end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"

namespace rt {
class TextField;
}

namespace syscode {

class Android;

class Platform {
 public:
  Platform() = delete;

  /// A back-key handler, known by its identity so that the one added can be removed.
  using BackHandler = std::shared_ptr<std::function<void(rt::Event&)>>;
  /// Gets a record, null for a failure, or nothing at all (an absent value) where a build
  /// answers without an argument.
  using Callback = std::function<void(const rt::Value&)>;
  /// How a store purchase ended: refused or cancelled, bought and credited, or bought but not yet
  /// credited (the store keeps it, and the next start credits it).
  enum class Purchase { Failed, Credited, Pending };
  using PurchaseCallback = std::function<void(Purchase outcome)>;

  static constexpr const char* GOOGLEPLAY_PAYMENT = "ext/common/googleplay_payment.php?";
  static constexpr const char* APPLESTORE_PAYMENT = "ext/common/applestore_payment.php?";
  static constexpr const char* XSOLLA_SESSION = "ext/common/xsolla_session.php?";
  static constexpr const char* XSOLLA_POPUP = "ext/common/xsolla_popup.php?";
  static constexpr const char* PAYPLAZA = "ext/hu/payplaza.php?";
  /// Screens whose names begin so are matches: they never resume behind the player's back.
  static constexpr const char* MATCH_SCREEN_PREFIX = "MAP";
  static constexpr int DEFAULT_VIBRATION_MS = 100;
  /// The exit status of a start-up that could not go on, and how long the loading screen shows
  /// the reason before the program closes.
  static constexpr int EXIT_START_FAILED = 1;
  static constexpr int64_t FATAL_ERROR_SHOWN_MS = 5000;

  /// Keeps the platform layer (not owned; null for none) and listens on its stage.
  static void Init(Android* root);
  /// Forgets the layer and all state, as at the start of a run.
  static void Reset();

  static void AddBackHandler(const BackHandler& handler);
  /// Removes every occurrence of the handler.
  static void RemoveBackHandler(const BackHandler& handler);
  /// Closes the program; a start-up that could not go on gives a status other than 0.
  static void ExitApplication(int status = 0);

  static rt::Value LoadPersistentData(const std::string& key);
  /// Null removes the key.
  static bool SavePersistentData(const std::string& key, const rt::Value& record);

  static void FacebookLogin(const Callback& cb);
  static void FacebookInvite(const std::string& recipients, const std::string& title, const std::string& message,
                             const Callback& cb);
  static void FacebookLogout(const Callback& cb);
  /// The friends the device's social network offers to invite by itself; null when it leaves them
  /// to the network's web service.
  static rt::Value InvitableFriends();
  /// Whether the social network is the simulated one that a setting asks for.
  static bool SocialSimulated();

  static bool InitInterstitial(const std::string& publisher_id, const std::string& ad_unit_id);
  static bool LoadInterstitial(const std::function<void(bool)>& ready, bool test);
  static void ShowInterstitial(const std::function<void()>& ready, bool handle_deactivation);
  static void LoadAndShowInterstitial(const std::function<void(const rt::Value&)>& ready, const rt::Value& params);

  static void QueryMarketItems(bool eldorado, const Callback& cb);
  /// `item` is the store item id, or the shop's click record of a dollar offer.
  static void PurchaseMarketItems(const rt::Value& item, const std::string& payload, const PurchaseCallback& cb);
  static void QueryMarketInventory(const Callback& cb);
  static void ConsumeInventoryItem(const std::string& id);
  static void CreditMarketItem(const rt::Value& purchase, const PurchaseCallback& cb);
  static void CheckMarketInventory(const rt::Value& list);

  static void VibrateDevice(int duration_ms = DEFAULT_VIBRATION_MS);

  /// Whether the program's window can switch between the full screen and a window: on the
  /// desktop, not on a phone or without a window.
  static bool CanFullScreen();
  static bool FullScreen();
  /// Switches between the full screen and the window; nothing where that cannot be done.
  static void ToggleFullScreen();
  /// Counts every switch of the window, by this facade or by the player's own key.
  static uint64_t FullScreenSwitches();

  /// A text input over the drawing surface; null without a layer.
  static std::shared_ptr<rt::TextField> CreateStageText(double x, double y, double width, double height, bool multiline,
                                                        double size);
  static void SetStageTextPos(rt::TextField& input, double x, double y);
  static void FocusStageText(const std::shared_ptr<rt::TextField>& input);
  static void SelectEndStageText(rt::TextField& input);
  static void DisposeStageText(rt::TextField& input);

  /// Set while an outside screen is expected to send the program to the background: a
  /// deactivation then pauses the client but keeps the connection.
  static inline bool silentactivate = false;

  static Android* flamc() { return flamc_; }
  static bool deactivated() { return deactivated_; }
  static bool reconnect() { return reconnect_; }
  static bool showactivate() { return showactivate_; }
  static const std::string& lastscreen() { return lastscreen_; }
  static size_t BackHandlerCount() { return backhandlers_.size(); }

 private:
  static bool Mobile();
  static void OnBackButtonPressed(rt::Event& event);
  static void OnActivate(rt::Event& event);
  static void OnDeactivate(rt::Event& event);
  static void DoActivate();
  static void OnCloseApplication(int answer);
  static void OnPurchaseSuccess(rt::Event& event);
  static void OnServerPurchase(const rt::Value& result, const std::string& id, const PurchaseCallback& cb);
  static void StartDesktopPayment(const std::string& item);
  static void OpenPaymentPage(const rt::Value& result, const std::string& item);

  static inline Android* flamc_ = nullptr;
  static inline std::vector<BackHandler> backhandlers_;
  static inline bool deactivated_ = false;
  static inline bool reconnect_ = false;
  static inline bool showactivate_ = false;
  static inline std::string lastscreen_;
  static inline std::vector<rt::ScopedConnection> listeners_;
};

}  // namespace syscode
