// The clan chat channel: its start after each load of the own clan, the lines the server sends
// on it, and the clan's history events and applications mixed in among them in time order.
// Lines are kept whichever page shows, so that leaving the member page loses none.
#include "clan/Clan.h"
#include "clan/MemberList.h"
#include "runtime/loop/Loop.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/comm/Comm.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace clan {

using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

/// Mixes every remaining event in.
constexpr double ALL_EVENTS = 2147483647;

// A function-local static, so the connection lasts beyond any window; assigning to it replaces the
// listener held before.
rt::ScopedConnection& TagsListener() {
  static rt::ScopedConnection connection;
  return connection;
}

// Lowers ASCII letters only and leaves other bytes alone, which suits building language keys:
// "JOIN" becomes "join", for the key clan_history_join.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Null while the member page is not shown; lines are then added to the buffer without a prototype.
rt::Container* Prototype() {
  MemberList* page = MemberList::Shown();
  return page ? page->ChatPrototype() : nullptr;
}

}  // namespace

// The counters and the buffer are reset together: the counters tell how many rows are already
// mixed in, so clearing only the buffer would lose those rows, and resetting only the counters
// would add them twice. The listener is set before the command goes out, so the answer's processed
// event is not missed.
void Clan::StartClanChat() {
  MemberList::history_n = 0;
  MemberList::applicants_n = 0;
  firstprocessed = false;
  chatshown = false;
  MemberList::Buffer().Clear();
  TagsListener() =
      syscode::Imitation::AddGlobalListener(Sys::TAGSPROCESSED, rt::Bind(&ClanOwner(), [] { OnTagsProcessed(); }));
  syscode::Comm::SendCommand("STARTCLANCHAT");
}

void Clan::StopClanChat() { TagsListener() = rt::ScopedConnection(); }

void Clan::tagproc_CHATMSG(const rt::Value& incoming) {
  if (!mc || Util::StringVal(incoming["PCH"]) != CHAT_PCH) return;
  rt::Value tag = incoming;
  const double ts = Util::NumberVal(tag["TS"]);
  // Must come before the line itself is added, so that older events stand above it.
  InsertOtherMessages(ts);
  const std::string msg = Util::StringVal(tag["MSG"]);
  const std::string share = Lang::Get("share_clan_code", "");
  const double now = rt::Loop::HasCurrent() ? static_cast<double>(rt::Loop::Current().GetClock().EpochMs() / 1000) : 0;
  // Another user's line that contains the share text gets its last four bytes as FGCODE while it
  // is under 300 seconds old: with TS 1000 it does so up to 1299. An empty share text is ruled out
  // because find would match it in every line.
  if (Util::StringVal(tag["UID"]) != std::to_string(Sys::mydata.id) && !share.empty() &&
      msg.find(share) != std::string::npos && now < ts + SHARED_CODE_SECONDS && msg.size() >= 4)
    tag.Set("FGCODE", msg.substr(msg.size() - 4));
  MemberList::Buffer().AddChatMessage(tag, Prototype());
  if (MemberList* page = MemberList::Shown()) {
    page->UpdateChatScrollBar();
    page->UpdateChatPos();
  }
}

// Adds the history rows and, for an admin, the applications older than `time`. The counters
// persist between calls, so each row goes in once and a call resumes where the last stopped. Each
// loop ends at the first row not older, which relies on rows sorted by rising uts: with rows at
// 10, 20 and 30 and a time of 20, only the first is added.
void Clan::InsertOtherMessages(double time) {
  syscode::VuzoChatMessageBuffer& buffer = MemberList::Buffer();
  rt::Container* prototype = Prototype();
  bool asked = false;
  const rt::Value& history = MemberList::historylines;
  for (; MemberList::history_n < static_cast<int>(history.Size()); ++MemberList::history_n) {
    const rt::Value& row = history[static_cast<size_t>(MemberList::history_n)];
    const double uts = Util::NumberVal(row["uts"]);
    if (uts >= time) break;
    buffer.AddChatMessage(
        rt::Value::MakeRecord(
            {{"EVENT", true},
             {"TS", uts},
             {"UID", row["userid"]},
             {"NAME", row["username"]},
             {"MSG", Lang::Get("clan_history_" + Lower(Util::StringVal(row["event"])), "", row["targetname"])}}),
        prototype);
    syscode::Extdata::GetUserData(row["userid"]);
    asked = true;
  }
  const bool admin = myclanproperties.IsRecord() && Util::NumberVal(myclanproperties["alliance"]["adminright"]) > 0;
  const rt::Value& applicants = MemberList::applicants;
  // For a player without admin rights the counter stays put, so the applications are still due if
  // the rights come later.
  if (admin) {
    for (; MemberList::applicants_n < static_cast<int>(applicants.Size()); ++MemberList::applicants_n) {
      const rt::Value& row = applicants[static_cast<size_t>(MemberList::applicants_n)];
      const double uts = Util::NumberVal(row["uts"]);
      if (uts >= time) break;
      buffer.AddChatMessage(rt::Value::MakeRecord({{"EVENT", "signup"},
                                                   {"TS", uts},
                                                   {"UID", row["userid"]},
                                                   {"NAME", row["username"]},
                                                   {"MSG", Lang::Get("clan_history_signup")}}),
                            prototype);
      syscode::Extdata::GetUserData(row["userid"]);
      asked = true;
    }
  }
  // One call after both loops serves all the users asked for above.
  if (asked) syscode::Extdata::GetSheduledData();
}

// The first event after StartClanChat only sets firstprocessed, at the end. A later one, once the
// member page is open, adds the events newer than the last chat line and scrolls down; chatshown
// keeps that from repeating and pulling a reader back to the end.
void Clan::OnTagsProcessed() {
  MemberList* page = MemberList::Shown();
  if (firstprocessed && !chatshown && winopened && page) {
    InsertOtherMessages(ALL_EVENTS);
    page->ScrollChatToEnd();
    chatshown = true;
  }
  if (isdatawaiting && rt::Loop::HasCurrent())
    rt::Loop::Current().After(ARRIVE_DELAY_MS, rt::Bind(&ClanOwner(), [] { ArriveData(); })).Release();
  if (winopened && page) {
    page->ShowChatItems();
    page->DrawChatMessages(false);
    page->UpdateChatScrollBar();
    page->UpdateChatPos();
  }
  firstprocessed = true;
}

}  // namespace clan
