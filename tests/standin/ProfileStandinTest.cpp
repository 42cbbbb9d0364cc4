// The stand-in's profile: the skin catalogue and purchases, the profile's part of SETDATA, the
// user records and the friend lists, one store for the web and game sides.
#include <nlohmann/json.hpp>

#include <regex>
#include <set>

#include "RecordFixture.h"
#include "standin/ClanStore.h"
#include "standin/SeededFace.h"
#include "standin/ServerKeys.h"
#include "standin/SocialPortraits.h"
#include "standin/WebQueries.h"

namespace standin {
namespace {

// Puts the game commands and the web handlers on the same store, so that a change made on one side
// can be checked on the other. The session's player is the one who acts, and a second player,
// Anne, sees the effects.
class ProfileStandinTest : public RecordFixture {
 protected:
  // The base class opens the store first, since both the commands and the web context are given
  // it. The keys must have loaded before they are dereferenced for the context, hence the fatal
  // check.
  void SetUp() override {
    RecordFixture::SetUp();
    AddProfileCommands(commands_, *store_, clock_);
    std::string error;
    keys_ = ServerKeys::LoadOrCreate(dir_, &error);
    ASSERT_TRUE(keys_) << error;
    web_ = std::make_unique<WebQueries>(WebContext{*keys_, *store_, clock_, [](const std::string&) {}, {}, {}, {}});
    // News meant for other players is collected in pushed_ with its receiver instead of being
    // sent, so tests can check who was told what.
    web_->Context().news = [this](int64_t uid, std::string elements) { pushed_.emplace_back(uid, elements); };
    Player other;
    other.name = "Anne";
    other_ = store_->AddPlayer(other);
  }
  // Asks with a real token made by the web context. A uid of 0 stands for the session's own
  // player; any other uid asks as that player.
  nlohmann::json Ask(const std::string& path, const nlohmann::json& body, int64_t uid = 0) {
    WebRequest request{"POST", path, {{"stoc", web_->Context().TokenOf(uid ? uid : session_.uid)}}, body.dump()};
    FaultPlan faults;
    return nlohmann::json::parse(web_->Answer(request, faults).body);
  }
  // Returns the id and flag of each link in stored order, so back() is the entry at the end of the
  // list. The player must exist, as the lookup is dereferenced unchecked.
  std::vector<std::pair<int64_t, int>> Links(int64_t uid) {
    std::vector<std::pair<int64_t, int>> links;
    for (const FriendLink& l : store_->FindById(uid)->record.profile.friends) links.emplace_back(l.id, l.flag);
    return links;
  }

  // Declared before web_ and so destroyed after it, since the web context is built from these
  // keys.
  std::optional<ServerKeys> keys_;
  std::unique_ptr<WebQueries> web_;
  int64_t other_ = 0;
  std::vector<std::pair<int64_t, std::string>> pushed_;
};

// The catalogue lists skin 2 at 5000 gold, which a new player's gold covers. The refusals differ
// by cause: owned or locked gives RESULT_NOT_NOW, too little gold has a result of its own, and an
// index that is not sold, such as 12, is a bad request.
TEST_F(ProfileStandinTest, SkinsAreSoldForTheirGoldOnceAndTheClientReadsThemOwned) {
  const CommandAnswer store = Run("GETSTOREITEMS");
  ASSERT_EQ(store.result, RESULT_OK);
  EXPECT_NE(store.elements.find("<STORE><SOLDIERS><P VALUE=\"1,0,0,0;2,5000,0,0;"), std::string::npos);
  EXPECT_EQ(Run("BUYITEM", {{"ITEMTYPE", "SOLDIER"}, {"ITEMINDEX", "2"}}).result, RESULT_OK);
  const CommandAnswer again = Run("BUYITEM", {{"ITEMTYPE", "SOLDIER"}, {"ITEMINDEX", "2"}});
  EXPECT_EQ(again.result, RESULT_NOT_NOW) << "owned already";
  // Set low so that skin 4 fails on its price. The three refused purchases that follow must leave
  // exactly this amount, which is checked after them.
  Record().gold = 100;
  EXPECT_EQ(Run("BUYITEM", {{"ITEMTYPE", "SOLDIER"}, {"ITEMINDEX", "4"}}).result, RESULT_NOT_ENOUGH_GOLD);
  EXPECT_EQ(Run("BUYITEM", {{"ITEMTYPE", "SOLDIER"}, {"ITEMINDEX", "7"}}).result, RESULT_NOT_NOW) << "locked";
  EXPECT_EQ(Run("BUYITEM", {{"ITEMTYPE", "SOLDIER"}, {"ITEMINDEX", "12"}}).result, RESULT_BAD_REQUEST);
  EXPECT_EQ(Record().gold, 100);
  ASSERT_EQ(Run("SETDATA", {{"SOLDIER", "2"}, {"COUNTRY", "al"}}).result, RESULT_OK);
  EXPECT_EQ(Run("SETDATA", {{"SOLDIER", "3"}}).result, RESULT_BAD_REQUEST) << "not owned";
  EXPECT_EQ(Run("SETDATA", {{"COUNTRY", "zz"}}).result, RESULT_BAD_REQUEST) << "no such country";
  // Only the volume is sent, yet the answer carries the player's whole record; that is how the
  // client learns of the skin and country set earlier.
  const CommandAnswer record = Run("SETDATA", {{"SNDVOL", "3840"}});
  ReadWithClient(record.elements);
  EXPECT_EQ(syscode::Sys::mydata.soldier, 2);
  EXPECT_TRUE(syscode::Sys::mydata.OwnsSoldier(2));
  EXPECT_FALSE(syscode::Sys::mydata.OwnsSoldier(3));
  EXPECT_EQ(syscode::Sys::mydata.country, "al");
}

// The userid is accepted both as a string and as a number. An unknown user gives error 6, while a
// token that does not belong to the player gives error 9.
TEST_F(ProfileStandinTest, UserRecordsAnswerTheTokensPlayerForAnyUserItKnows) {
  const auto own = Ask("client_userdata.php", {{"userid", std::to_string(session_.uid)}});
  ASSERT_EQ(own["error"], 0);
  EXPECT_EQ(own["data"]["name"], "Joueur");
  EXPECT_TRUE(own["data"].contains("newsletter"));
  const auto robot = Ask("client_userdata.php", {{"userid", 900002}});
  EXPECT_EQ(robot["data"]["name"], "Gontran");
  EXPECT_FALSE(Ask("client_userdata.php", {{"userid", other_}})["data"].contains("newsletter"))
      << "another player's subscription is the player's own business";
  EXPECT_EQ(Ask("client_userdata.php", {{"userid", 42}})["error"], 6);
  // The token starts with the right player id but ends in a made-up part, so knowing an id is not
  // enough to ask as that player.
  WebRequest forged{"POST", "client_userdata.php", {{"stoc", std::to_string(session_.uid) + "-00"}}, "{}"};
  FaultPlan faults;
  EXPECT_EQ(nlohmann::json::parse(web_->Answer(forged, faults).body)["error"], 9);
}

TEST_F(ProfileStandinTest, UserRecordsCarryTheClanOfPlayersAndOfScriptedMembers) {
  Player founder;
  founder.name = "Fanny";
  founder.email = "fondateur@velmora.local";
  const int64_t fanny = store_->AddPlayer(founder);
  ClanStore clans(*store_, clock_, scheduler_);
  // The lambda refers to the local clans, which is gone when the test body ends although web_
  // lives on, so no request may go through web_ after that.
  web_->Context().clan_of = [&clans](int64_t asker, int64_t uid) { return clans.Facts(asker, uid); };
  const auto mine = Ask("client_userdata.php", {{"userid", std::to_string(fanny)}}, fanny)["data"];
  ASSERT_NE(mine["clan_id"], 0);
  EXPECT_EQ(mine["clan_name"], "Hardis de Brocéliande");
  EXPECT_EQ(mine["clan_adminright"], 2);
  EXPECT_GT(mine["clan_shield"].get<int>() % 256, 0);
  const auto folk = Ask("client_userdata.php", {{"userid", ClanStore::FOLK_FIRST_ID}}, fanny)["data"];
  EXPECT_EQ(folk["name"], "Armelle");
  EXPECT_EQ(folk["clan_id"], mine["clan_id"]);
  EXPECT_EQ(folk["clan_adminright"], 1) << "the seeded founder steps down for the account named for it";
  // For a player without a clan, clan_id is present and 0, while clan_adminright is left out
  // rather than sent as 0.
  const auto loner = Ask("client_userdata.php", {{"userid", std::to_string(other_)}}, fanny)["data"];
  EXPECT_EQ(loner["clan_id"], 0);
  EXPECT_FALSE(loner.contains("signup_time"));
  EXPECT_FALSE(loner.contains("clan_adminright"));
}

// Follows one friendship through its stages: an invitation, its acceptance, a block and the end of
// the block. After each step the stored links are checked, since one request may have to change
// the lists of both players.
TEST_F(ProfileStandinTest, FriendCommandsChangeBothSidesAndTellTheOtherPlayer) {
  const auto list = Ask("client_friends.php", {{"cmd", "list"}});
  ASSERT_EQ(list["data"]["allitems"].size(), 8u)
      << "the robots in every state, a friend whose mailbox is full and a friend from outside";
  ASSERT_EQ(Ask("client_friends.php", {{"cmd", "add"}, {"partnerid", std::to_string(other_)}})["error"], 0);
  EXPECT_EQ(Links(other_).back(), (std::pair<int64_t, int>{session_.uid, FriendLink::INVITATION}));
  ASSERT_EQ(pushed_.size(), 1u);
  EXPECT_EQ(pushed_[0].first, other_);
  EXPECT_NE(pushed_[0].second.find("FRIENDSUPDATE"), std::string::npos);
  // The invitation accepted on the other side: friends on both.
  ASSERT_EQ(Ask("client_friends.php", {{"cmd", "add"}, {"partnerid", session_.uid}}, other_)["error"], 0);
  EXPECT_EQ(Links(other_).back(), (std::pair<int64_t, int>{session_.uid, FriendLink::FRIEND}));
  EXPECT_EQ(Links(session_.uid).back(), (std::pair<int64_t, int>{other_, FriendLink::FRIEND}));
  // A block ends the friendship on both sides; its end leaves no entry.
  Ask("client_friends.php", {{"cmd", "block"}, {"partnerid", other_}});
  EXPECT_EQ(Links(session_.uid).back(), (std::pair<int64_t, int>{other_, FriendLink::BLOCKED}));
  // The one who blocks keeps an entry flagged BLOCKED; the other player only loses the friendship.
  EXPECT_FALSE(store_->FindById(other_)->record.profile.Has(session_.uid, FriendLink::FRIEND));
  Ask("client_friends.php", {{"cmd", "cancel_block"}, {"partnerid", other_}});
  EXPECT_FALSE(store_->FindById(session_.uid)->record.profile.Has(other_, FriendLink::BLOCKED));
  // An unknown player and the player itself are refused with the same error 6.
  EXPECT_EQ(Ask("client_friends.php", {{"cmd", "add"}, {"partnerid", 42}})["error"], 6);
  EXPECT_EQ(Ask("client_friends.php", {{"cmd", "add"}, {"partnerid", session_.uid}})["error"], 6);
}

TEST_F(ProfileStandinTest, AFullFriendListTakesNoMoreInvitations) {
  // Asked before the list is filled, so that entries this request may bring in are already counted
  // when the loop below starts.
  Ask("client_friends.php", {{"cmd", "list"}});
  auto& mine = store_->Edit(session_.uid)->record.profile;
  // Fills the list up to exactly the limit. The loop ends only because Counted() includes links
  // flagged INVITED.
  for (int64_t id = 1; mine.Counted() < ProfileState::FRIEND_LIMIT; ++id)
    mine.friends.push_back({id, FriendLink::INVITED});
  EXPECT_EQ(Ask("client_friends.php", {{"cmd", "add"}, {"partnerid", other_}})["error"], 7);
  // The refused invitation must not leave half a link behind on the other player's side.
  EXPECT_FALSE(store_->FindById(other_)->record.profile.Has(session_.uid, FriendLink::INVITATION));
}

// A wrong old password and a new one that is too short, "court", both give error 3, and neither
// may change the password, or the valid change after them would fail.
TEST_F(ProfileStandinTest, AccountChangesCheckThePasswordFirst) {
  ASSERT_TRUE(store_->SetPassword(session_.uid, "ancien-secret"));
  EXPECT_EQ(Ask("stal_data.php", {{"cmd", "changepass"}, {"oldpass", "faux"}, {"newpass", "nouveau-secret"}})["error"],
            3);
  EXPECT_EQ(Ask("stal_data.php", {{"cmd", "changepass"}, {"oldpass", "ancien-secret"}, {"newpass", "court"}})["error"],
            3);
  EXPECT_EQ(Ask("stal_data.php",
                {{"cmd", "changepass"}, {"oldpass", "ancien-secret"}, {"newpass", "nouveau-secret"}})["error"],
            0);
  EXPECT_TRUE(store_->CheckPassword(*store_->FindById(session_.uid), "nouveau-secret"));
  // The old password no longer holds after the change, so the deletion is refused and the account
  // is still there for the newsletter request.
  EXPECT_EQ(Ask("stal_data.php", {{"cmd", "deleteme"}, {"pass", "ancien-secret"}})["error"], 3);
  EXPECT_EQ(Ask("client_newsletter.php", {{"cmd", "newsletter"}, {"newsletter", 1}, {"clientver", 110310}})["error"],
            0);
  EXPECT_TRUE(store_->FindById(session_.uid)->record.profile.newsletter);
}

TEST_F(ProfileStandinTest, AnAccountOfTheSocialNetworkHasAPortraitServedAndChosenInsteadOfItsAvatar) {
  FaultPlan faults;
  for (int n = 1; n <= SocialPortraits::COUNT; ++n) {
    const WebAnswer picture = web_->Answer(WebRequest{"GET", "social/portrait-" + std::to_string(n) + ".png"}, faults);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.content_type, "image/png");
    // These are the first six bytes of the signature that every PNG file starts with. The hex
    // escape ends before the P because P is no hex digit.
    EXPECT_TRUE(picture.body.starts_with("\x89PNG\r\n")) << "portrait " << n;
  }
  EXPECT_EQ(web_->Answer(WebRequest{"GET", "social/portrait-4.png"}, faults).status, 404);

  constexpr const char* AVATAR = "2.01020304050607.0102030405";
  ReadWithClient(Run("SETDATA", {{"CUSTOMAVATAR", AVATAR}, {"USECUSTOMAVATAR", "1"}}).elements);
  EXPECT_TRUE(syscode::Sys::mydata.extavatar.empty()) << "an account outside the network has no picture";
  // Set straight in the record, as if the account had come from the network; the same SETDATA
  // command now gives the client a picture address.
  Record().social = 2;
  ReadWithClient(Run("SETDATA", {{"CUSTOMAVATAR", AVATAR}, {"USECUSTOMAVATAR", "0"}}).elements);
  // Copied, because later calls to ReadWithClient write over the shared mydata, and the address is
  // still needed to compare with what another player sees.
  const std::string address = syscode::Sys::mydata.extavatar;
  EXPECT_TRUE(address.starts_with("https://") && address.ends_with("/social/portrait-2.png")) << address;
  EXPECT_FALSE(syscode::Sys::mydata.usecustomavatar);
  EXPECT_EQ(syscode::Sys::mydata.customavatar, AVATAR) << "the built-in avatar is kept beside the choice";
  const auto seen = Ask("client_extdata.php", nlohmann::json::array({session_.uid}), other_);
  ASSERT_EQ(seen["data"].size(), 1u);
  EXPECT_EQ(seen["data"][0]["USECUSTOM"], "0");
  EXPECT_EQ(seen["data"][0]["IMGURL"], address) << "others see the picture too";
  // Sends only the choice and no avatar, so the avatar that others see next must be the one stored
  // before.
  ReadWithClient(Run("SETDATA", {{"USECUSTOMAVATAR", "1"}}).elements);
  EXPECT_TRUE(syscode::Sys::mydata.usecustomavatar);
  EXPECT_EQ(Ask("client_extdata.php", nlohmann::json::array({session_.uid}), other_)["data"][0]["CUSTOM"], AVATAR);
  const auto kept = PlayerRecord::FromJson(Record().ToJson());
  EXPECT_EQ(kept.social, 2) << "the store keeps the account's portrait";
}

TEST_F(ProfileStandinTest, ScriptedClanMembersShowFacesOfTheirOwnThatStayTheSame) {
  const int64_t first = ClanStore::FOLK_FIRST_ID;
  const auto seen = Ask("client_extdata.php", nlohmann::json::array({first, first + 1}));
  ASSERT_EQ(seen["data"].size(), 2u);
  std::set<std::string> faces;
  for (const auto& user : seen["data"]) {
    EXPECT_EQ(user["USECUSTOM"], "1") << user.dump();
    const std::string face = user["CUSTOM"];
    // The sex, seven parts and five colours, each part and colour among the first of its kind.
    EXPECT_TRUE(std::regex_match(face, std::regex("[12]\\.(0[1-5]){7}\\.(0[1-5]){5}"))) << face;
    faces.insert(face);
  }
  EXPECT_EQ(faces.size(), 2u) << "two members, two faces";
  // Asking again for one member gives what SeededFace::Of computes from the id, so the face does
  // not depend on who else is in the request.
  EXPECT_EQ(Ask("client_extdata.php", nlohmann::json::array({first}))["data"][0]["CUSTOM"], SeededFace::Of(first));
  std::set<std::string> many;
  // Forty neighbouring ids must give at least 36 different faces, so a few may coincide but the
  // ids may not fall into a small set of faces.
  for (int64_t id = first; id < first + 40; ++id) many.insert(SeededFace::Of(id));
  EXPECT_GT(many.size(), 35u) << "neighbouring ids rarely share a face";
}

}  // namespace
}  // namespace standin
