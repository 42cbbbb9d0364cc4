// The platform layer of the mobile build, over this desktop's device layer: the only code that
// talks to the device's own services. It keeps the screen awake, turns the back, menu and
// search keys and the application's activation changes into events on the stage, and offers
// the platform facade store billing, social login and game requests, the encrypted store,
// native text inputs, the closing of the program and (inert here) interstitial ads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/platform/DeviceServices.h"

namespace rt {
class Stage;
class TextField;
}  // namespace rt

namespace syscode {

class Android : public rt::Owner {
 public:
  /// Stage events of the layer and the core.
  static constexpr const char* BACKBUTTONPRESSED = "BACKBUTTONPRESSED";
  static constexpr const char* MENUBUTTONPRESSED = "MENUBUTTONPRESSED";
  static constexpr const char* SEARCHBUTTONPRESSED = "SEARCHBUTTONPRESSED";
  static constexpr const char* ACTIVATE = "ACTIVATE";
  static constexpr const char* DEACTIVATE = "DEACTIVATE";
  static constexpr const char* PURCHASE_SUCCESS = "PURCHASE_SUCCESS";
  static constexpr const char* EXITAPPLICATION = "EXITAPPLICATION";
  static constexpr const char* PLATFORM_NAME = "android";
  static constexpr const char* FACEBOOK_PERMISSIONS = "public_profile,user_friends,email";

  /// Gets a record, or null for a failure, a refusal or a cancelled screen.
  using Callback = std::function<void(const rt::Value&)>;

  /// The layer of the stage's program; the stage must outlive it. Construction keeps the screen
  /// awake, listens to keys and activation changes, and starts the video-ad broker (through
  /// `init_videoad`, when given) and the local notifications.
  Android(std::shared_ptr<rt::Stage> stage, DeviceServices services,
          const std::function<void(rt::Stage&, const std::string&)>& init_videoad = {});
  ~Android();
  Android(const Android&) = delete;
  Android& operator=(const Android&) = delete;

  rt::Stage& stage() const { return *stage_; }
  DeviceServices& services() { return services_; }

  // ---- Billing: one request at a time ----
  void CheckBillingSupport(const std::string& storekey);
  void QueryBillingItems(bool eldorado, const Callback& cb);
  void MakePlayPurchase(const std::string& id, const std::string& payload, const Callback& cb);
  void QueryPlayInventory(const Callback& cb);
  void ConsumeInventoryItem(const std::string& id);
  /// The six gold packs, or the double packs for a player with the eldorado flag.
  static std::vector<std::string> StoreItemIds(bool eldorado);

  // ---- Social network ----
  /// cb({accessToken, uid "0"}) or cb(null).
  void FacebookLogin(const std::string& appid, Callback cb);
  /// Only traces; cb never comes.
  void FacebookLogout(const std::string& appurl, const Callback& cb);
  void FacebookInvite(const std::string& recipients, const std::string& title, const std::string& message, Callback cb);
  /// The friends the device's social network offers to invite by itself; null when it has none
  /// of its own to offer (or no network at all).
  rt::Value InvitableFriends() const;
  /// Whether that network is the simulated one.
  bool SocialSimulated() const;

  // ---- Encrypted store ----
  /// The record under the key; null when there is none, the key is empty or no store exists.
  rt::Value LoadPersistentData(const std::string& key);
  /// Keeps the record under the key; null removes it. False for an empty key or no store.
  bool SavePersistentData(const std::string& key, const rt::Value& record);

  /// A text input attached to the stage over the rectangle, single- or multi-line.
  std::shared_ptr<rt::TextField> CreateStageText(double x, double y, double width, double height, bool multiline);
  void OnExitApplication(int status = 0);

  // ---- Interstitial ads: none on this build ----
  bool CheckAdMobSupport(const std::string& publisher_id, const std::string& ad_unit_id);
  bool LoadInterstitial(const std::function<void(bool)>& cb, bool test);
  void ShowInterstitial(const std::function<void()>& cb, const std::string& text = "");

  bool play_billing_supported = false;
  bool play_billing_progress = false;
  bool fb_task_progress = false;

 private:
  enum class BillingRequest { ItemDetails, Purchase, Inventory };

  void OnKeyDown(rt::Event& event);
  void OnActivationChange(bool active);
  /// False, after answering null, when billing cannot take the request now.
  bool BeginBilling(const Callback& cb);
  void OnBillingResult(BillingRequest request, const std::optional<rt::Value>& result);
  void OnFacebookEvent(const SocialEvent& event);

  std::shared_ptr<rt::Stage> stage_;
  DeviceServices services_;
  Callback play_billing_callback_;
  Callback facebook_sso_callback_;
  std::vector<rt::ScopedConnection> listeners_;
};

}  // namespace syscode
