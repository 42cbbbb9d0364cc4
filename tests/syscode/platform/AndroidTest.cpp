// The platform layer over simulated device services: one billing request at a time, keys and
// activation changes turned into stage events, the encrypted store, the social login, local
// notifications and custom events.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <fstream>

#include "PlatformFixture.h"
#include "runtime/codec/Base64.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/platform/CustomEvent.h"
#include "syscode/platform/LocalNotifications.h"
#include "syscode/state/Sys.h"

namespace syscode {
namespace {

// Records what the layer sends out as stage events. StartLayer is called again within a test to
// play a new run of the app over the same stored data.
class AndroidTest : public PlatformFixture {
 protected:
  /// Counts each stage event of the layer that reaches the core.
  void Count(const char* type) {
    // The lambda keeps the bare pointer, so `type` must outlive the listener; the callers pass
    // constants of Android. Types are appended as they arrive, so `seen` checks order as well as
    // number.
    connections.emplace_back(stage->AddListener(type, [this, type](rt::Event&) { seen.push_back(type); }));
  }
  std::vector<rt::ScopedConnection> connections;
  std::vector<std::string> seen;
};

TEST_F(AndroidTest, BillingTakesOneRequestAtATimeAndOnlyOnceReady) {
  Android& android = StartLayer();
  // The text start value makes the check below meaningful: the variable is null only if the
  // callback really ran and passed null.
  rt::Value early = "unset";
  android.MakePlayPurchase("normal_5", "4,99 €", [&](const rt::Value& v) { early = v; });
  EXPECT_TRUE(early.IsNull()) << "a purchase before the service is ready gets null at once";

  android.CheckBillingSupport("storekey");
  Settle();
  ASSERT_TRUE(android.play_billing_supported);

  rt::Value items;
  // The flag selects the "double_" items. The query stays open until Settle runs, and that is the
  // window in which the purchase below must be refused.
  android.QueryBillingItems(true, [&](const rt::Value& v) { items = v; });
  rt::Value refused = "unset";
  android.MakePlayPurchase("double_5", "4,99 €", [&](const rt::Value& v) { refused = v; });
  EXPECT_TRUE(refused.IsNull()) << "a purchase while the item query runs gets null at once";
  Settle();
  ASSERT_TRUE(items.IsList());
  ASSERT_EQ(items.Size(), 6u);
  for (const rt::Value& item : items.Items()) EXPECT_TRUE(item["id"].Text().starts_with("double_"));
  EXPECT_EQ(items[0]["price"].Text(), "0,99 €");
  // The finished query has to release the progress flag, or each later billing request would be
  // refused.
  EXPECT_FALSE(android.play_billing_progress);
}

TEST_F(AndroidTest, PurchasesStayWithTheStoreAcrossRunsUntilConsumed) {
  Android& android = StartLayer();
  android.CheckBillingSupport("");
  Settle();
  rt::Value purchase;
  android.MakePlayPurchase("normal_9", "8,99 €", [&](const rt::Value& v) { purchase = v; });
  Settle();
  ASSERT_TRUE(purchase.IsRecord());
  EXPECT_EQ(purchase["id"].Text(), "normal_9");
  // The simulated store uses the price text of the request as the purchase token.
  EXPECT_EQ(purchase["token"].Text(), "8,99 €");
  const auto data = rt::Value::ParseJson(purchase["data"].Text());
  ASSERT_TRUE(data);
  // The data is JSON in a text field and repeats the order and product ids of the outer record, so
  // both views must agree.
  EXPECT_EQ((*data)["orderId"].Text(), purchase["trid"].Text());
  EXPECT_EQ((*data)["productId"].Text(), "normal_9");

  // The next start finds it in the inventory; consuming it empties the inventory for good.
  Android& again = StartLayer();
  again.CheckBillingSupport("");
  Settle();
  rt::Value inventory;
  again.QueryPlayInventory([&](const rt::Value& v) { inventory = v; });
  Settle();
  ASSERT_EQ(inventory.Size(), 1u);
  EXPECT_EQ(inventory[0]["trid"].Text(), purchase["trid"].Text());
  // Consuming takes no callback, so its effect is checked in the store itself, after one more
  // start of the layer.
  again.ConsumeInventoryItem("normal_9");
  EXPECT_TRUE(StartLayer().services().billing != nullptr);
  EXPECT_TRUE(Store().Unconsumed().empty());
}

TEST_F(AndroidTest, ACancelledOrUnknownPurchaseGivesNullAndADamagedFileNoPurchases) {
  // Puts JSON that breaks off in the middle of a record in place before the layer starts. The
  // store must then report no purchases and name the file in the log, and billing must still come
  // up.
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / DeviceServices::SIMSTORE_FILE) << "[{\"id\": 3"; }
  Android& android = StartLayer(rt::Value::MakeRecord({{"SIMSTORE", "cancel"}}));
  android.CheckBillingSupport("");
  Settle();
  EXPECT_TRUE(Store().Unconsumed().empty());
  rt::Value cancelled = "unset";
  android.MakePlayPurchase("normal_1", "", [&](const rt::Value& v) { cancelled = v; });
  Settle();
  EXPECT_TRUE(cancelled.IsNull());
  EXPECT_NE(Logs().find((folder / DeviceServices::SIMSTORE_FILE).string()), std::string::npos);

  // A second layer without the cancel setting, so that the null below comes from the unknown
  // product id and not from a cancelled purchase.
  Android& selling = StartLayer();
  selling.CheckBillingSupport("");
  Settle();
  rt::Value unknown = "unset";
  selling.MakePlayPurchase("normal_1000", "", [&](const rt::Value& v) { unknown = v; });
  Settle();
  EXPECT_TRUE(unknown.IsNull());
}

TEST_F(AndroidTest, PurchaseDataCarriesTheStoresSignature) {
  // Creates a throwaway RSA key for this test. The private half goes to the simulated store as
  // Base64 of its PKCS#8 DER form, and the same key later verifies the signature.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(1024), EVP_PKEY_free);
  ASSERT_TRUE(key);
  std::unique_ptr<PKCS8_PRIV_KEY_INFO, decltype(&PKCS8_PRIV_KEY_INFO_free)> info(EVP_PKEY2PKCS8(key.get()),
                                                                                 PKCS8_PRIV_KEY_INFO_free);
  // A null pointer makes i2d allocate the buffer itself. The caller then owns it and must release
  // it with OPENSSL_free, which happens once the Base64 text has been made.
  unsigned char* der = nullptr;
  const int length = i2d_PKCS8_PRIV_KEY_INFO(info.get(), &der);
  ASSERT_GT(length, 0);
  const std::string signer = rt::Base64::Encode(rt::ByteView(der, static_cast<size_t>(length)));
  OPENSSL_free(der);

  Android& android = StartLayer(rt::Value::MakeRecord({{"SIMSTORE", "1"}}), signer);
  android.CheckBillingSupport("");
  Settle();
  rt::Value purchase;
  android.MakePlayPurchase("normal_2", "", [&](const rt::Value& v) { purchase = v; });
  Settle();
  const auto signature = rt::Base64::Decode(purchase["sign"].Text());
  ASSERT_TRUE(signature);
  // The signature covers these exact bytes, so the text is verified as delivered; parsing the JSON
  // and writing it again could change spacing or order and break the match.
  const std::string data = purchase["data"].Text();
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  ASSERT_EQ(EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()), 1);
  // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and may give a negative value on an
  // error, so the result is compared with 1 and not just tested for being non-zero.
  EXPECT_EQ(EVP_DigestVerify(ctx.get(), signature->data(), signature->size(),
                             reinterpret_cast<const unsigned char*>(data.data()), data.size()),
            1);
}

TEST_F(AndroidTest, DeviceKeysBecomeStageEventsAndNeverReachTheSystem) {
  StartLayer();
  for (const char* type : {Android::BACKBUTTONPRESSED, Android::MENUBUTTONPRESSED, Android::SEARCHBUTTONPRESSED}) {
    Count(type);
  }
  auto field = rt::Make<rt::Sprite>();
  stage->AddChild(field);
  int field_keys = 0;
  connections.emplace_back(field->AddListener(rt::events::KEY_DOWN, [&](rt::Event&) { ++field_keys; }));

  // Dispatch returns false when a listener has prevented the default action, which is how the
  // layer keeps the system from acting on the key.
  rt::KeyboardEvent back(rt::events::KEY_DOWN, rt::Key::Back);
  EXPECT_FALSE(stage->Dispatch(back)) << "the system's own handling is prevented";
  rt::KeyboardEvent menu(rt::events::KEY_DOWN, rt::Key::Menu);
  // Sent to the field and not to the stage, to show that the layer catches the key before the
  // field's own listener runs.
  field->Dispatch(menu);
  rt::KeyboardEvent search(rt::events::KEY_DOWN, rt::Key::Search);
  stage->Dispatch(search);
  rt::KeyboardEvent letter(rt::events::KEY_DOWN, static_cast<rt::Key>('a'));
  EXPECT_TRUE(field->Dispatch(letter));

  EXPECT_EQ(seen, (std::vector<std::string>{Android::BACKBUTTONPRESSED, Android::MENUBUTTONPRESSED,
                                            Android::SEARCHBUTTONPRESSED}));
  EXPECT_EQ(field_keys, 1) << "only the ordinary key reaches the focused object";
}

TEST_F(AndroidTest, ActivationChangesPassExceptBehindTheSocialNetworksScreen) {
  Android& android = StartLayer();
  Count(Android::ACTIVATE);
  Count(Android::DEACTIVATE);
  stage->Dispatch(rt::events::DEACTIVATE);
  stage->Dispatch(rt::events::ACTIVATE);

  rt::Value login = "unset";
  android.FacebookLogin("appid", [&](const rt::Value& v) { login = v; });
  // The flag must be up as soon as the login call returns, because the network's screen sends the
  // app to the background before any answer comes.
  ASSERT_TRUE(android.fb_task_progress);
  stage->Dispatch(rt::events::DEACTIVATE);
  stage->Dispatch(rt::events::ACTIVATE);
  Settle();

  // Two pairs of changes were dispatched but only the first is passed on; the pair during the
  // login is swallowed, and the awake setting does not change for it either.
  EXPECT_EQ(seen, (std::vector<std::string>{Android::DEACTIVATE, Android::ACTIVATE}));
  EXPECT_EQ(awake, (std::vector<bool>{true, false, true})) << "awake at start, asleep in the background";
  ASSERT_TRUE(login.IsRecord());
  EXPECT_EQ(login["uid"].Text(), "0");
  EXPECT_FALSE(login["accessToken"].Text().empty());
  EXPECT_FALSE(android.fb_task_progress);
  EXPECT_EQ(Logs().find(login["accessToken"].Text()), std::string::npos) << "the access token is never traced";
}

TEST_F(AndroidTest, SocialOperationsAnswerNullWithoutTheServiceAndCancelledLoginsToo) {
  // With no settings there is no social service, so the null comes at once without Settle and the
  // progress flag is never left standing.
  Android& bare = StartLayer(rt::Value::MakeRecord());
  rt::Value none = "unset";
  bare.FacebookLogin("appid", [&](const rt::Value& v) { none = v; });
  EXPECT_TRUE(none.IsNull());
  EXPECT_FALSE(bare.fb_task_progress);

  Android& cancelling = StartLayer(rt::Value::MakeRecord({{"SIMSOCIAL", "cancel"}}));
  rt::Value cancelled = "unset";
  cancelling.FacebookLogin("appid", [&](const rt::Value& v) { cancelled = v; });
  Settle();
  EXPECT_TRUE(cancelled.IsNull());

  rt::Value dialog;
  // The cancel setting affects logins only: the invitation is still answered, with the
  // comma-separated ids split into a list of texts.
  cancelling.FacebookInvite("11,22", "Défi", "Viens jouer", [&](const rt::Value& v) { dialog = v; });
  Settle();
  EXPECT_EQ(dialog["to"], rt::Value::MakeList({"11", "22"}));
}

TEST_F(AndroidTest, EncryptedStoreKeepsRecordsAndNullRemovesThem) {
  Android& android = StartLayer();
  const rt::Value record = rt::Value::MakeRecord({{"email", "a@b.fr"}, {"autologin", true}});
  EXPECT_TRUE(android.LoadPersistentData("login").IsNull()) << "never stored";
  EXPECT_TRUE(android.SavePersistentData("login", record));
  EXPECT_EQ(StartLayer().LoadPersistentData("login"), record) << "kept across runs";
  // Goes through `layer`, the one started last, since `android` refers to the first start. Saving
  // null reports success and removes the record.
  EXPECT_TRUE(layer->SavePersistentData("login", nullptr));
  EXPECT_TRUE(layer->LoadPersistentData("login").IsNull());
  EXPECT_FALSE(layer->SavePersistentData("", record));
  EXPECT_TRUE(layer->LoadPersistentData("").IsNull());
}

TEST_F(AndroidTest, LocalNotificationsAreRegisteredAndScheduledOnePerDayCount) {
  StartLayer();
  // Casting to a reference throws if the layer holds some other service, so the test fails here
  // and not on a wrong object later.
  auto& service = dynamic_cast<SimulatedNotifications&>(*layer->services().notifications);
  EXPECT_TRUE(service.Registered());
  EXPECT_EQ(service.Badge(), 0);

  // Scheduling goes through a stage event, as it does for the core, so the layer's listener and
  // its reading of the record are tested too.
  auto schedule = [&](int days, const std::string& title) {
    CustomEvent e(
        LocalNotifications::SHEDULE_LOCAL_NOTIFICATION,
        rt::Value::MakeRecord(
            {{"days", days},
             {"captions", rt::Value::MakeRecord({{"title", title}, {"info", "Votre or"}, {"buttons", "Voir"}})},
             {"data", "gold"}}));
    stage->Dispatch(e);
  };
  schedule(3, "Premier");
  schedule(3, "Second");
  schedule(1, "Demain");
  ASSERT_EQ(service.Scheduled().size(), 2u);
  // Both three-day requests share the id 6003, so the later one replaced the earlier; the one-day
  // request stands beside it, which makes two.
  const LocalNotification& n = service.Scheduled()[0];
  EXPECT_EQ(n.id, 6003);
  EXPECT_EQ(n.title, "Second");
  // The exact comparison holds because nothing has moved the simulated clock since the request.
  EXPECT_EQ(n.due_epoch_ms, clock.EpochMs() + 3 * LocalNotifications::DAY_MS);
  EXPECT_EQ(n.user, rt::Value::MakeRecord({{"data", "gold"}}));
  EXPECT_EQ(n.sound, "gold.wav");
  stage->Dispatch(LocalNotifications::CANCEL_ALL_LOCAL_NOTIFICATIONS);
  EXPECT_TRUE(service.Scheduled().empty());
}

TEST_F(AndroidTest, ACustomEventsCopySharesItsRecordAndItsTextHidesSecrets) {
  CustomEvent e(Android::PURCHASE_SUCCESS, rt::Value::MakeRecord({{"id", "normal_1"}, {"sign", "SIGNATURE"}}), true);
  CustomEvent copy(e);
  // Copies share one record, so a listener that sets a field on a copied event changes what the
  // holder of the original sees.
  copy.params().Set("trid", "T1");
  EXPECT_TRUE(copy.SharesParamsWith(e));
  EXPECT_EQ(e.params()["trid"].Text(), "T1");
  EXPECT_TRUE(copy.Bubbles());
  const std::string text = e.ToString();
  EXPECT_NE(text.find("CustomEvent"), std::string::npos);
  EXPECT_NE(text.find("PURCHASE_SUCCESS"), std::string::npos);
  // The value under "sign" must not show up in the event's text, since that text may end up in a
  // log.
  EXPECT_EQ(text.find("SIGNATURE"), std::string::npos);
}

TEST_F(AndroidTest, TheFacadePausesAndResumesTheCoreInTheBackground) {
  // The state is set before the layer starts, so that the background event finds a logged-in
  // player on a named screen and no connection.
  Config::android = true;
  Config::afterlogin = true;
  Sys::screen = "VILLAGE";
  Comm::connstate = 0;
  StartLayer();
  stage->Dispatch(rt::events::DEACTIVATE);
  EXPECT_TRUE(Platform::deactivated());
  EXPECT_EQ(Platform::lastscreen(), "VILLAGE");
  EXPECT_TRUE(rt::Tween::AllPaused());
  EXPECT_FALSE(Platform::reconnect()) << "nothing to reconnect without a connection";
  stage->Dispatch(rt::events::ACTIVATE);
  EXPECT_FALSE(rt::Tween::AllPaused());
  EXPECT_FALSE(Platform::deactivated());
  // The screen name is static and would otherwise carry over into the next test.
  Sys::screen.clear();
}

}  // namespace
}  // namespace syscode
