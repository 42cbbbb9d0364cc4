// The queries of the clan family that the clan window sends, and what each answer does: which
// query follows, which page is drawn, what a failure shows.
#include <algorithm>

#include "clan/Clan.h"
#include "clan/ClanList.h"
#include "clan/Join.h"
#include "clan/MemberList.h"
#include "clan/Settings.h"
#include "runtime/loop/Loop.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"

namespace clan {

using syscode::Lang;
using syscode::Sys;
using syscode::Util;
using syscode::WinMgr;

namespace {

// Error codes of the founding query for which OnFoundNewClan shows its own text instead of the one
// in the answer.
constexpr int FOUND_NAME_RULES = 11;
constexpr int FOUND_NOT_ENOUGH_GOLD = 12;
constexpr int FOUND_ALREADY_MEMBER = 13;
constexpr int FOUND_NAME_EXISTS = 14;

// Only a positive code is a failure; 0 and negative codes pass as success.
bool Failed(const rt::Value& result) { return Util::NumberVal(result["error"]) > 0; }

/// The back end writes its refusals for the player; a request that never reached it carries the
/// query mechanism's own technical text, which the player is spared.
std::string Message(const rt::Value& result) {
  if (syscode::JsQuery::NoAnswer(result["error"])) return Lang::Get("clan_error_connection");
  return Util::StringVal(result["errormsg"]);
}

/// After 0.1 s, as the window's data are reported arrived.
void ArriveLater() {
  // Without a loop nothing can time the delay, so the arrival is reported at once.
  if (!rt::Loop::HasCurrent()) return Clan::ArriveData();
  rt::Loop::Current().After(Clan::ARRIVE_DELAY_MS, rt::Bind(&ClanOwner(), [] { Clan::ArriveData(); })).Release();
}

/// The member rows of a foreign clan wait for the user cache to know every member: each time
/// it has loaded, this looks again. A wait that never ends (an answer lost, the window gone)
/// holds nothing but the cache's own callback.
void ShowForeignClanMembersOnceKnown() {
  // The static record is read again on every look, so if another clan has been loaded during the
  // wait, its members are the ones checked and shown.
  const rt::Value& members = ClanList::clanproperties["members"];
  for (size_t i = 0; i < members.Size(); ++i) {
    // One unknown member is enough to wait again, so the search stops at the first. A clan without
    // members passes straight through.
    if (!syscode::Extdata::GetUserData(members[i]["userid"])) {
      syscode::Extdata::GetSheduledData(rt::Bind(&ClanOwner(), [] { ShowForeignClanMembersOnceKnown(); }));
      return;
    }
  }
  // The load wait that OnLoadForeignClanMembers put up ends only here, when every member is known,
  // and not when the answer arrives.
  WinMgr::HideLoadWait();
  if (Clan::mc && Clan::mc->CurrentPage()) {
    Clan::DrawWhole([] {
      if (auto* join = Clan::Shown<Join>()) join->OnForeignClanMembersLoaded();
      if (auto* list = Clan::Shown<ClanList>()) list->OnForeignClanMembersLoaded();
    });
  }
  ArriveLater();
}

/// A query on which the window's opening waits has failed: the window opens with the message,
/// so that it does not hold every later window behind it.
void ReleaseWithError(const rt::Value& result) {
  // Once the opening no longer waits, this does nothing at all, the message included.
  if (!Clan::isdatawaiting) return;
  Clan::ArriveData();
  Clan::ShowErrorPanel(Message(result));
}

// The record travels with the question, but the handler reads only the first argument, which is
// the player's answer. Callers take 1 as consent and everything else as refusal.
void Ask(const std::string& text, const rt::Value& record, std::function<void(int)> answer) {
  syscode::UIBase::AskYesNo(
      "", text, Lang::Get("ok"), Lang::Get("cancel"),
      rt::Bind(&ClanOwner(), [answer = std::move(answer)](const rt::Value& args) { answer(syscode::IntVal(args[0])); }),
      rt::Value::MakeList({record}));
}

}  // namespace

// All queries below go through here: the record is handed to the query itself, while the path
// carries the parameters that Sys adds. The answer is bound to the clan owner and not to a page,
// because pages are replaced while a query is under way.
void Clan::Post(const rt::Value& record, std::function<void(const rt::Value& result)> done) {
  rt::Value query = rt::Value::MakeRecord();
  const std::string path = std::string(syscode::Config::CLAN_PHP) + Sys::FormatGetParamsStoc(&query, true);
  syscode::JsQuery::Load(rt::Bind(&ClanOwner(),
                                  [done = std::move(done)](rt::Value& args) {
                                    // An answer that comes without arguments is turned into an
                                    // empty record, so that done can look up its fields in the
                                    // same way.
                                    const rt::Value result = args.Size() > 0 ? args[0] : rt::Value::MakeRecord();
                                    done(result);
                                  }),
                         rt::Value::MakeList(), path, record);
}

void Clan::CheckSysClanProperties() {
  Post(rt::Value::MakeRecord({{"cmd", "menubutton"}}), [](const rt::Value& result) {
    // The default of -1 makes this stricter than Failed: an answer without an error code is not
    // taken as success, and the former properties stay. This query shows neither a load wait nor a
    // message.
    if (Util::NumberVal(result["error"], -1) == 0) Sys::myclanproperties = result["data"];
  });
}

// First step of a chain in which each answer sends the next query: the own clan, then its history,
// then the signups, and at last the chat.
void Clan::OnLoadMyClanProperties() {
  WinMgr::ShowLoadWait();
  const std::string friends = Util::StringVal(syscode::Config::pageparams["social_friends"]);
  Post(rt::Value::MakeRecord({{"cmd", "alliance"}, {"social_friends", friends}}), [](const rt::Value& result) {
    WinMgr::HideLoadWait();
    if (Failed(result)) return ReleaseWithError(result);
    myclanproperties = result["data"];
    // An answer without a clan record ends the chain here, but a window still waiting to open is
    // released first, as nothing later would do it.
    if (!mc || !myclanproperties.IsRecord() || !myclanproperties["alliance"].IsRecord()) {
      if (mc && isdatawaiting) ArriveData();
      return;
    }
    UpdateMyClanData();
    mc->UpdateTabs();
    const int page = mc->CurrentPageNumber();
    // The shield page, and the settings page of a player with a clan, are drawn again in place, so
    // that a saved setting does not move the player elsewhere. From any other page the window goes
    // to the member page.
    if (page == SHIELDS_PAGE_NUMBER || (page == SETTINGS_PAGE_NUMBER && id > 0)) {
      if (mc->CurrentPage()) mc->CurrentPage()->Draw();
    } else {
      mc->Draw(MEMBERLIST_PAGE_NUMBER, true);
    }
    OnLoadHistory();
  });
}

void Clan::OnLoadHistory() {
  Post(rt::Value::MakeRecord({{"cmd", "history"}, {"allianceid", id}, {"page", 0}}), [](const rt::Value& result) {
    if (Failed(result)) {
      if (mc) ShowErrorPanel(Message(result));
    } else {
      const rt::Value& rows = result["data"]["history"];
      MemberList::historylines = rows.IsList() ? rows : rt::Value::MakeList();
    }
    // The signups are asked for even when the history failed, so one lost answer does not break
    // the chain; historylines then keep their former rows.
    OnLoadSignupList();
  });
}

void Clan::OnLoadSignupList() {
  Post(rt::Value::MakeRecord({{"cmd", "get_alliancesignups"}}), [](const rt::Value& result) {
    if (Failed(result)) {
      if (mc) ShowErrorPanel(Message(result), [] { RedrawPage(MEMBERLIST_PAGE_NUMBER); });
    } else {
      const rt::Value& rows = result["data"];
      MemberList::applicants = rows.IsList() ? rows : rt::Value::MakeList();
      // Signups can arrive while the own clan is not loaded. The chain then starts again from the
      // clan, and it gets past that step only with a clan record, so it does not circle.
      if (!myclanproperties.IsRecord()) {
        OnLoadMyClanProperties();
      } else if (MemberList::active) {
        RedrawPage(MEMBERLIST_PAGE_NUMBER);
      }
    }
    // Runs after a failure too, so the chat does not depend on the signups.
    StartClanChat();
  });
}

void Clan::OnLoadRosterList(int admission, const std::string& search) {
  rt::Value record = rt::Value::MakeRecord({{"cmd", "rosterlist"}, {"admission", admission}});
  if (!search.empty()) record.Set("search", search);
  WinMgr::ShowLoadWait();
  Post(record, [](const rt::Value& result) {
    WinMgr::HideLoadWait();
    if (Failed(result)) {
      // The filters and the search were switched off for the query: they come back with the page.
      ReleaseWithError(result);
      if (auto* join = Shown<Join>()) join->EnableControls();
      return;
    }
    // The roster uses the same static list as the rankings, so it overwrites the rows of the
    // ranking shown last. It is stored even if the player has left the join page, and drawn only
    // while that page is active.
    ClanList::currentdata = result["data"].IsList() ? result["data"] : rt::Value::MakeList();
    if (Join::active && mc && mc->CurrentPage()) DrawWhole([] { mc->CurrentPage()->Draw(); });
  });
}

void Clan::OnLoadClanList(const std::string& command, const std::string& search) {
  rt::Value record = rt::Value::MakeRecord({{"cmd", command}});
  if (!search.empty()) record.Set("search", search);
  WinMgr::ShowLoadWait();
  Post(record, [command](const rt::Value& result) {
    WinMgr::HideLoadWait();
    if (Failed(result)) {
      ReleaseWithError(result);
      if (mc) ShowErrorPanel(Message(result));
      if (auto* list = Shown<ClanList>()) list->EnableControls();
      return;
    }
    const rt::Value& rows = result["data"]["clans"];
    ClanList::currentdata = rows.IsList() ? rows : rt::Value::MakeList();
    // Reset before the search, since an answer without the own clan must not keep the place from
    // the list before. The test for a positive id stops a player without a clan from matching a
    // row whose id reads as 0.
    ClanList::mypos = -1;
    for (size_t i = 0; i < ClanList::currentdata.Size(); ++i)
      if (id > 0 && Util::NumberVal(ClanList::currentdata[i]["id"]) == id) ClanList::mypos = static_cast<int>(i);
    // Must be set before DrawTab runs below, which reads it to decide whether the rows may be kept
    // for the tab.
    ClanList::lastsearch = command == "search";
    if (mc && mc->CurrentPage()) {
      DrawWhole([] {
        if (auto* list = Shown<ClanList>()) list->DrawTab(ClanList::currenttab, true);
        if (Join::active) mc->CurrentPage()->Draw();
      });
    }
    // The clan opened beside the list is the own one if it is listed, else the first: mypos 4
    // opens row 4, mypos -1 opens row 0. In an empty list row 0 does not exist either, so no
    // members are asked for and the page is drawn with the clan loaded last.
    const int row = ClanList::mypos >= 0 ? ClanList::mypos : 0;
    if (static_cast<size_t>(row) < ClanList::currentdata.Size()) {
      // Set after the drawing above, because DrawTab puts currentpos back to -1. The mark on the
      // row appears when the members have loaded and the list is drawn again.
      ClanList::currentpos = row;
      OnLoadForeignClanMembers(ClanList::RowId(ClanList::currentdata[static_cast<size_t>(row)]));
    } else if (auto* list = Shown<ClanList>()) {
      DrawWhole([list] { list->OnForeignClanMembersLoaded(); });
      ArriveLater();
    }
  });
}

void Clan::OnLoadForeignClanMembers(double clanid) {
  // Without an id there is nothing to ask for, yet the arrival is still reported, so that a window
  // waiting on it can open.
  if (clanid == 0) return ArriveLater();
  WinMgr::ShowLoadWait();
  Post(rt::Value::MakeRecord({{"cmd", "alliance"}, {"allianceid", clanid}}), [](const rt::Value& result) {
    if (Failed(result)) {
      WinMgr::HideLoadWait();
      ReleaseWithError(result);
      if (mc) ShowErrorPanel(Message(result));
      return;
    }
    // Stored before the wait for the user cache starts, since that wait reads the members from
    // here. The load wait stays up until then.
    ClanList::clanproperties = result["data"];
    ShowForeignClanMembersOnceKnown();
  });
}

void Clan::OnSendReport(int answer) {
  if (answer != 1) return;
  // The clan is taken from what is loaded when the player answers, not from when the question was
  // asked.
  const double clanid = Util::NumberVal(ClanList::clanproperties["alliance"]["id"]);
  WinMgr::ShowLoadWait();
  Post(rt::Value::MakeRecord({{"cmd", "report"}, {"aid", Util::NumberToText(clanid)}}), [](const rt::Value& result) {
    WinMgr::HideLoadWait();
    if (Failed(result)) return ShowErrorPanel(Message(result));
    if (auto* join = Shown<Join>()) join->UpdateReport();
    if (auto* list = Shown<ClanList>()) list->UpdateReport();
  });
}

void Clan::OnFoundNewClan(const rt::Value& record) {
  WinMgr::ShowLoadWait();
  Post(record, [](const rt::Value& result) {
    WinMgr::HideLoadWait();
    const int error = syscode::IntVal(result["error"]);
    if (error > 0) {
      // The text from the answer stands for every code not listed below, a lost connection
      // included.
      std::string text = Message(result);
      if (error == FOUND_NAME_RULES) text = Lang::Get("clan_name_rules");
      if (error == FOUND_NOT_ENOUGH_GOLD) text = Lang::Get("not_enough_golds");
      if (error == FOUND_ALREADY_MEMBER) text = "User already alliance member";
      if (error == FOUND_NAME_EXISTS) text = Lang::Get("name_exists");
      ShowErrorPanel(text, [] {
        if (Settings::active && mc && mc->CurrentPage()) mc->CurrentPage()->Draw();
      });
      return;
    }
    // The window is hidden and opened anew after a delay, so the new clan need not be worked into
    // the pages already shown. Without a loop it stays closed.
    if (mc) mc->Hide();
    if (!rt::Loop::HasCurrent()) return;
    rt::Loop::Current().After(REOPEN_DELAY_MS, rt::Bind(&ClanOwner(), [] { WinMgr::OpenWindow(SYMBOL); })).Release();
  });
}

// Also carries the new name from AskRenameRequest. On success the whole clan is loaded again
// instead of copying the sent values, so what is shown is what the back end holds.
void Clan::OnUpdateMyClanAdmission(const rt::Value& record) {
  WinMgr::ShowLoadWait();
  Post(record, [](const rt::Value& result) {
    WinMgr::HideLoadWait();
    if (Failed(result)) {
      ShowErrorPanel(Message(result), [] { RedrawPage(SETTINGS_PAGE_NUMBER); });
      return;
    }
    OnLoadMyClanProperties();
  });
}

// Symbol and field come separately beside the record, which holds them only in packed form.
void Clan::OnUpdateMyClanShield(const rt::Value& record, int symbol, int bg) {
  WinMgr::ShowLoadWait();
  Post(record, [symbol, bg](const rt::Value& result) {
    WinMgr::HideLoadWait();
    if (Failed(result)) return ShowErrorPanel(Message(result), [] { RedrawPage(SHIELDS_PAGE_NUMBER); });
    // The clan holds the new shield only once the back end has taken it.
    shield_symbol = symbol;
    shield_bg = bg;
    // Drawn after both fields are set, because ClanShields::Show starts its choice from them.
    if (mc) mc->Draw(SHIELDS_PAGE_NUMBER, true);
  });
}

void Clan::AskSignupRequest(const rt::Value& record) {
  // The label in the record picks the question: label x asks the text warning_x.
  Ask(Lang::Get("warning_" + Util::StringVal(record["label"])), record, [record](int answer) {
    if (answer != 1) {
      if (Join::active && mc && mc->CurrentPage()) mc->CurrentPage()->Draw();
      return;
    }
    WinMgr::ShowLoadWait();
    Post(record, [record](const rt::Value& result) {
      WinMgr::HideLoadWait();
      if (Failed(result)) return ShowErrorPanel(Message(result));
      const std::string cmd = Util::StringVal(record["cmd"]);
      // The selected row is read when the answer arrives. With admission 1, a signup or an
      // accepted invitation does not make the player a member here, and the roster is loaded again
      // instead.
      const rt::Value row = Join::SelectedRow();
      if ((cmd == "signup" || cmd == "invite_accept") && row.IsRecord() && Util::NumberVal(row["admission"]) != 1) {
        // The player is a member now: the window loads the clan and shows its member page.
        id = Util::NumberVal(record["allianceid"]);
        // The tabs and the header follow the new id at once, before the clan's own data have
        // arrived.
        if (mc) {
          mc->UpdateTabs();
          mc->ShowHeader();
        }
        OnLoadMyClanProperties();
      } else if (auto* join = Shown<Join>()) {
        // The roster comes again as the page shows it, search included, so the row shows the change.
        join->ReloadRoster();
      } else if (mc) {
        mc->Draw(1, true);
      }
    });
  });
}

// Consent sends the record as an ordinary settings update; a refusal sends nothing and draws the
// settings page again.
void Clan::AskRenameRequest(const rt::Value& record) {
  Ask(Lang::Get("confirm_new_clan_name") + "\n\n" + Util::StringVal(record["name"]), record, [record](int answer) {
    if (answer == 1) return OnUpdateMyClanAdmission(record);
    RedrawPage(SETTINGS_PAGE_NUMBER);
  });
}

}  // namespace clan
