/*
 * Joins the device's services to the stage and to the callers of the platform layer. The
 * constructor attaches the stage listeners, which translate keys and activation changes into the
 * layer's own events. Billing requests enter through BeginBilling and end in OnBillingResult,
 * while social requests end in OnFacebookEvent; both keep the caller's callback in a member until
 * the answer comes. A service may be missing, so each use tests for it first. While a social
 * screen is open, fb_task_progress holds back activation changes.
 */
#include "syscode/platform/Android.h"

#include "runtime/codec/Bytes.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "syscode/platform/LocalNotifications.h"
#include "syscode/platform/Platform.h"
#include "syscode/platform/SimulatedSocialNetwork.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

// These are the endings of the store's item ids; StoreItemIds keeps their order.
constexpr const char* GOLD_PACK_SIZES[] = {"1", "2", "5", "9", "19", "49"};

void Trace(const std::string& line) { Util::DebugConsole(line); }

}  // namespace

Android::Android(std::shared_ptr<rt::Stage> stage, DeviceServices services,
                 const std::function<void(rt::Stage&, const std::string&)>& init_videoad)
    : stage_(std::move(stage)), services_(std::move(services)) {
  if (services_.keep_awake) services_.keep_awake(true);
  auto on_key = rt::Bind(this, [this](rt::Event& e) { OnKeyDown(e); });
  // Keys sent to the stage itself arrive at the target; keys sent to a focused object are
  // caught on their way down, before the object sees them.
  listeners_.emplace_back(stage_->AddListener(rt::events::KEY_DOWN, on_key, true));
  listeners_.emplace_back(stage_->AddListener(rt::events::KEY_DOWN, on_key, false));
  listeners_.emplace_back(
      stage_->AddListener(rt::events::ACTIVATE, rt::Bind(this, [this](rt::Event&) { OnActivationChange(true); })));
  listeners_.emplace_back(
      stage_->AddListener(rt::events::DEACTIVATE, rt::Bind(this, [this](rt::Event&) { OnActivationChange(false); })));
  listeners_.emplace_back(
      stage_->AddListener(EXITAPPLICATION, rt::Bind(this, [this](rt::Event&) { OnExitApplication(); })));
  if (init_videoad) init_videoad(*stage_, PLATFORM_NAME);
  LocalNotifications::Init(*stage_, PLATFORM_NAME, services_.notifications.get());
  Trace("Android.Android");
}

Android::~Android() {
  // Cleared only if the facade still points at this layer, so that another one installed since
  // then stays in place.
  if (Platform::flamc() == this) Platform::Init(nullptr);
  // The constructor passed on a raw pointer to a member of services_, so it is withdrawn here,
  // before the members are destroyed.
  LocalNotifications::Init(*stage_, PLATFORM_NAME, nullptr);
}

void Android::OnKeyDown(rt::Event& event) {
  const bool at_stage = event.Target() == stage_.get();
  // A key aimed at the stage is taken in its target phase, and a key aimed at a focused object
  // outside that phase.
  if (at_stage != (event.Phase() == rt::EventPhase::AtTarget)) return;
  auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
  if (!key) return;
  const char* type = key->key == rt::Key::Back     ? BACKBUTTONPRESSED
                     : key->key == rt::Key::Menu   ? MENUBUTTONPRESSED
                     : key->key == rt::Key::Search ? SEARCHBUTTONPRESSED
                                                   : nullptr;
  // Any other key passes on untouched to the object that has the focus.
  if (!type) return;
  // The system's own handling (leaving the program) never runs: the core decides.
  event.PreventDefault();
  // The same handler is registered twice on the stage. Stopping the event here makes one press
  // give one stage event, and keeps a focused object from seeing the key.
  event.StopImmediatePropagation();
  // A handler may destroy this layer during the dispatch; the local pointer keeps the stage alive
  // until Dispatch returns.
  std::shared_ptr<rt::Stage> pin = stage_;
  pin->Dispatch(type);
}

void Android::OnActivationChange(bool active) {
  // The social network's own screen is in front: the game neither pauses nor disconnects.
  if (fb_task_progress) return;
  // The screen is kept awake only while the program is active, and the lock is changed before the
  // handlers hear of it.
  if (services_.keep_awake) services_.keep_awake(active);
  std::shared_ptr<rt::Stage> pin = stage_;
  pin->Dispatch(active ? ACTIVATE : DEACTIVATE);
}

// ---- Billing ----

void Android::CheckBillingSupport(const std::string& storekey) {
  Trace("CheckBillingSupport");
  // Without a billing service the supported flag stays false, and BeginBilling refuses the
  // requests.
  if (!services_.billing) return;
  services_.billing->Start(storekey, rt::Bind(this, [this] {
                             play_billing_supported = true;
                             Trace("OnBillingSupported");
                           }));
}

std::vector<std::string> Android::StoreItemIds(bool eldorado) {
  std::vector<std::string> ids;
  // With the flag the ids run from "double_1" to "double_49", otherwise from "normal_1" to
  // "normal_49".
  for (const char* size : GOLD_PACK_SIZES) ids.push_back(std::string(eldorado ? "double_" : "normal_") + size);
  return ids;
}

bool Android::BeginBilling(const Callback& cb) {
  // A refused caller gets its null before this returns, and the callback of a request already
  // running is left alone.
  if (!services_.billing || !play_billing_supported || play_billing_progress) {
    if (cb) cb(nullptr);
    return false;
  }
  // The flag and the callback are set before the service is called, so even an answer that comes
  // during that call finds them.
  play_billing_progress = true;
  play_billing_callback_ = cb;
  return true;
}

void Android::QueryBillingItems(bool eldorado, const Callback& cb) {
  Trace(std::string("QueryBillingItems, eldorado:") + (eldorado ? "1" : "0"));
  if (!BeginBilling(cb)) return;
  Trace("QueryBillingItems.supported");
  services_.billing->QueryItems(StoreItemIds(eldorado), rt::Bind(this, [this](const std::optional<rt::Value>& result) {
                                  OnBillingResult(BillingRequest::ItemDetails, result);
                                }));
}

void Android::MakePlayPurchase(const std::string& id, const std::string& payload, const Callback& cb) {
  if (!BeginBilling(cb)) return;
  services_.billing->Purchase(id, payload, rt::Bind(this, [this](const std::optional<rt::Value>& result) {
                                OnBillingResult(BillingRequest::Purchase, result);
                              }));
}

void Android::QueryPlayInventory(const Callback& cb) {
  if (!BeginBilling(cb)) return;
  services_.billing->QueryInventory(rt::Bind(
      this, [this](const std::optional<rt::Value>& result) { OnBillingResult(BillingRequest::Inventory, result); }));
}

void Android::OnBillingResult(BillingRequest request, const std::optional<rt::Value>& result) {
  rt::Value answer = nullptr;
  if (request == BillingRequest::ItemDetails) Trace(result ? "OnBillingItemDetails" : "OnBillingDetailsFailed");
  // Item details and the inventory pass on the whole list, even an empty one. A purchase passes on
  // only the first entry, so an empty list gives null, as does a missing result or one that is not
  // a list.
  if (result && result->IsList()) {
    if (request != BillingRequest::Purchase)
      answer = *result;
    else if (result->Size() > 0)
      answer = (*result)[0];
  }
  Callback cb = std::move(play_billing_callback_);
  // A moved-from function has no defined content, so the member is emptied explicitly.
  play_billing_callback_ = nullptr;
  if (cb) cb(answer);
  // The flag falls only after the callback returns, so a billing request made from inside the
  // callback is refused with null.
  play_billing_progress = false;
}

void Android::ConsumeInventoryItem(const std::string& id) {
  // Consuming does not go through BeginBilling: it neither waits for a running request nor reports
  // a result.
  if (services_.billing && play_billing_supported) services_.billing->Consume(id);
}

// ---- Social network ----

void Android::FacebookLogin(const std::string& appid, Callback cb) {
  Trace("FacebookLogin, appID:" + appid);
  if (!services_.social || !services_.social->OffersLogin()) {
    if (cb) cb(nullptr);
    return;
  }
  facebook_sso_callback_ = std::move(cb);
  // Raised before the network opens its screen, because that screen can deactivate the program,
  // and OnActivationChange must already know to ignore it.
  fb_task_progress = true;
  services_.social->Login(appid, FACEBOOK_PERMISSIONS, rt::Bind(this, &Android::OnFacebookEvent));
}

void Android::FacebookLogout(const std::string& appurl, const Callback& /*cb*/) {
  Trace("FacebookLogout, appURL:" + appurl);
}

void Android::FacebookInvite(const std::string& recipients, const std::string& title, const std::string& message,
                             Callback cb) {
  // Unlike a login, a game request needs only a network, not one that offers a login.
  if (!services_.social) {
    if (cb) cb(nullptr);
    return;
  }
  facebook_sso_callback_ = std::move(cb);
  fb_task_progress = true;
  services_.social->GameRequest(message, title, recipients, rt::Bind(this, &Android::OnFacebookEvent));
}

rt::Value Android::InvitableFriends() const {
  return services_.social ? services_.social->InvitableFriends() : rt::Value(nullptr);
}

bool Android::SocialSimulated() const {
  // The cast of a null pointer gives null, so a device without a network counts as not simulated.
  return dynamic_cast<const SimulatedSocialNetwork*>(services_.social.get()) != nullptr;
}

void Android::OnFacebookEvent(const SocialEvent& event) {
  // The names are indexed by the outcome's number, so their order must match SocialOutcome, and a
  // new outcome needs a name here.
  static constexpr const char* NAMES[] = {"loggedIn",        "loggedOut",    "loginCancelled", "loginFailed",
                                          "dialogCancelled", "dialogFailed", "dialogFinished"};
  Trace(std::string("onFacebookEvent:") + NAMES[static_cast<int>(event.outcome)]);
  // The flag and the stored callback are cleared before the callback runs. It can therefore start
  // another login or invitation without having that request's state wiped afterwards.
  fb_task_progress = false;
  Callback cb = std::move(facebook_sso_callback_);
  facebook_sso_callback_ = nullptr;
  // The answer stays null for every outcome but a login and a finished dialog, so callers cannot
  // tell a cancelled screen from a failed one.
  rt::Value answer = nullptr;
  if (event.outcome == SocialOutcome::LoggedIn) {
    answer = rt::Value::MakeRecord({{"accessToken", event.access_token}, {"uid", "0"}});
  } else if (event.outcome == SocialOutcome::DialogFinished) {
    answer = event.result;
  }
  if (cb) cb(answer);
  if (event.outcome == SocialOutcome::DialogFailed) Trace("The Request Dialog has failed: " + event.error);
}

// ---- Encrypted store ----

rt::Value Android::LoadPersistentData(const std::string& key) {
  if (!services_.store || key.empty()) return nullptr;
  const auto bytes = services_.store->Load(key);
  if (!bytes || bytes->empty()) return nullptr;
  // The parser reads the loaded bytes in place as text, and content that is not valid JSON gives
  // null like a missing record.
  auto record = rt::Value::ParseJson({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
  return record ? *record : rt::Value(nullptr);
}

bool Android::SavePersistentData(const std::string& key, const rt::Value& record) {
  if (!services_.store || key.empty()) return false;
  // A null or absent record removes the key, and the result is then that of the removal.
  if (record.IsNull() || record.IsAbsent()) return services_.store->Remove(key);
  // The record is stored as JSON text, the form that LoadPersistentData parses.
  return services_.store->Save(key, rt::AsBytes(record.ToJson()));
}

// ---- Text input, exit, ads ----

std::shared_ptr<rt::TextField> Android::CreateStageText(double x, double y, double width, double height,
                                                        bool multiline) {
  auto input = rt::Make<rt::TextField>();
  input->SetMultiline(multiline);
  input->SetPosition(x, y);
  input->SetWidth(width);
  input->SetHeight(height);
  stage_->AddChild(input);
  return input;
}

void Android::OnExitApplication(int status) {
  if (services_.exit) services_.exit(status);
}

bool Android::CheckAdMobSupport(const std::string& publisher_id, const std::string& ad_unit_id) {
  Trace("Android.CheckAdMobSupoprt, publisher_id:" + publisher_id + ", ad_unit_id:" + ad_unit_id);
  return false;
}

bool Android::LoadInterstitial(const std::function<void(bool)>& /*cb*/, bool /*test*/) {
  Trace("Android.LoadInterstitial, advert_supported:0 0 0");
  // The callback is never called, so callers have to go by the false result.
  return false;
}

void Android::ShowInterstitial(const std::function<void()>& cb, const std::string& /*text*/) {
  Trace("Android.ShowInterstitial");
  // With no ad to show, the callback runs at once, so a caller that waits for the ad to end
  // carries on.
  if (cb) cb();
}

}  // namespace syscode
