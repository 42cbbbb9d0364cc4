/*
 * Turns chat records into lines stacked by height, and draws those near the visible area into a
 * limited set of reusable row clips. AddLine filters a record, may put a day row before it, has
 * the subclass build the line and then updates the sender state that the next line is compared
 * with. A line is measured either on arrival, when a prototype is given, or by the first
 * DrawMessages pass that reaches it; fullheight grows at that moment. DrawMessages matches visible
 * lines to rows through the pool, so a row that keeps its line is only moved, not redrawn.
 */
#include "syscode/chat/ChatBuffer.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/loop/Calendar.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/chat/ChatLine.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr int64_t MS_PER_SECOND = 1000;
constexpr int LAST_SEAT = 3;

std::shared_ptr<rt::Container> ContainerIn(const rt::Container& parent, const std::string& name) {
  return std::dynamic_pointer_cast<rt::Container>(parent.ChildByName(name));
}

/// A record from a blocked user.
bool FromBlocked(const rt::Value& tag) {
  const rt::Value& uid = tag["UID"];
  // A record without a UID cannot be matched to a user and is let through.
  if (Util::StringVal(uid).empty()) return false;
  const rt::Value* user = Friends::GetUser(uid);
  return user && Util::NumberVal((*user)["flag"]) == Friends::FLAG_BLOCKED;
}

/// A `FROM` that names no seat of the match.
bool FromNoSeat(const rt::Value& tag) {
  const std::string from = Util::StringVal(tag["FROM"]);
  if (from.empty()) return false;
  const double seat = Util::NumberVal(from);
  // The floor test turns away fractions: 2 passes, 2.5 does not.
  return seat < 1 || seat > LAST_SEAT || seat != std::floor(seat);
}

}  // namespace

ChatBuffer::ChatBuffer(int rows) : num(rows), pool(static_cast<size_t>(rows), -1) {}

ChatBuffer::~ChatBuffer() = default;

void ChatBuffer::Clear() {
  allmsg.clear();
  fullheight = 0;
  lastuserid.clear();
  oddline = false;
  top = 0;
  // -1 equals no date key, so the first dated line after a clear brings a day row again.
  lastdate_ = -1;
  lastisevent = false;
  pool.assign(static_cast<size_t>(std::max(num, 0)), -1);
}

int ChatBuffer::DateKey(uint32_t ts) {
  if (ts == 0) return 0;
  const rt::Date date = rt::Calendar::Local(static_cast<int64_t>(ts) * MS_PER_SECOND);
  // Year 2024, month 3, day 5 gives 20240305, so different dates cannot share a key.
  return date.year * 10000 + date.month * 100 + date.day;
}

std::shared_ptr<ChatLine> ChatBuffer::AddLine(const rt::Value& tag, rt::Container* prototype) {
  // Dropped records leave before any bookkeeping, so they affect neither the odd/even state nor
  // the last sender.
  if (FromBlocked(tag) || FromNoSeat(tag)) return nullptr;
  const std::string uid = Util::StringVal(tag["UID"]);
  if (lastuserid != uid) oddline = !oddline;
  if (TakesDayRow(tag)) {
    const double ts = Util::NumberVal(tag["TS"]);
    // The limit is 2 to the power of 32; casting a double outside the range of uint32_t is
    // undefined, so such times count as none.
    const uint32_t time = ts > 0 && ts < 4294967296.0 ? static_cast<uint32_t>(ts) : 0;
    // A line without a time belongs to no day: it brings no day row.
    const int date = DateKey(time);
    if (date != 0 && date != lastdate_) {
      // This calls AddLine again for the day row while lastdate_ still holds the old date.
      // TakesDayRow must therefore refuse the day row's own record, or the calls would never end.
      // The day row also becomes the last sender, which the new line is then compared with.
      AddTimeStamp(time, prototype);
      lastdate_ = date;
    }
  }
  std::shared_ptr<ChatLine> line = MakeLine(tag);
  line->formattedmsg = clanchat ? line->FormatClanMessage() : line->FormatMessage();
  allmsg.push_back(line);
  // Updated only after MakeLine, because the ChatLine constructor reads the previous sender and
  // event state from the buffer.
  lastuserid = line->userid;
  lastisevent = line->event;
  if (prototype) {
    // With fullheight at 100 and a measured height of 30, the line gets y 100 and fullheight
    // becomes 130. Without a prototype, measuring waits for PlaceLine.
    MeasureAdded(*line, *prototype);
    line->y = fullheight;
    fullheight += line->height;
  }
  return line;
}

void ChatBuffer::AddSysMsg(const std::string& text, rt::Container* prototype) {
  AddLine(rt::Value::MakeRecord({{"TS", 0}, {"UID", -1}, {"NAME", ""}, {"MSG", text}}), prototype);
}

void ChatBuffer::AddTimeStamp(uint32_t ts, rt::Container* prototype) {
  if (!prototype || !prototype->ChildByName("DAY")) return;
  AddLine(
      rt::Value::MakeRecord(
          {{"TS", static_cast<int64_t>(ts)}, {"UID", -1}, {"UUID", -1}, {"NAME", ""}, {"MSG", ChatLine::DAY_ROW_TEXT}}),
      prototype);
}

void ChatBuffer::PlaceLine(ChatLine& line, rt::Container* prototype) {
  // A negative height marks a line not yet measured; the test keeps a line from being added to
  // fullheight twice.
  if (line.height >= 0) return;
  MeasureAtDraw(line, prototype);
  line.y = fullheight;
  fullheight += line.height;
}

void ChatBuffer::DrawMessages(rt::Container& chat, bool refresh) {
  top = std::trunc(top);
  auto mask = chat.ChildByName("MASK");
  const double maskheight = mask ? mask->Height() : 0;
  const double bandend = top + maskheight + BAND_MARGIN;
  if (auto maskclip = std::dynamic_pointer_cast<rt::Clip>(mask)) {
    // At top 0 this gives frame 50, at 10 frame 40, and from 49 on frame 1; a negative top stays
    // at 50.
    const int frame = static_cast<int>(std::round(std::min<double>(MASK_FRAMES, std::max(1.0, MASK_FRAMES - top))));
    if (maskclip->TotalFrames() >= frame) Imitation::GotoFrame(*maskclip, frame);
  }
  auto messages = ContainerIn(chat, "MESSAGES");
  auto items = messages ? ContainerIn(*messages, "ITEMS") : nullptr;
  if (!items) return;
  auto prototype = ContainerIn(*items, "PROTOTYPE");
  const size_t rows = static_cast<size_t>(std::max(num, 0));
  // num is public and may have changed since the last pass; added rows start without a line.
  pool.resize(rows, -1);
  if (refresh) std::fill(pool.begin(), pool.end(), -1);

  std::vector<std::shared_ptr<rt::Clip>> rowclips(rows);
  for (size_t r = 0; r < rows; ++r) {
    rowclips[r] = std::dynamic_pointer_cast<rt::Clip>(items->ChildByName("MESSAGE" + std::to_string(r + 1)));
    if (!rowclips[r]) continue;
    rowclips[r]->SetVisible(false);
    ResetRow(*rowclips[r]);
  }
  std::vector<int> assignment(rows, -1);
  std::vector<int> visible;
  for (size_t i = 0; i < allmsg.size(); ++i) {
    ChatLine& line = *allmsg[i];
    // Lines above the visible area are placed too, since the position of later lines depends on
    // their heights.
    PlaceLine(line, prototype.get());
    if (line.y + line.height <= top) continue;
    // Lines lie in order of y, so nothing further down can be visible; those not yet measured stay
    // so until a later pass reaches them.
    if (line.y >= bandend) break;
    visible.push_back(static_cast<int>(i));
    // Rows that already show a visible line are reserved first, so the loop below cannot hand them
    // to a newly visible one.
    const auto kept = std::find(pool.begin(), pool.end(), static_cast<int>(i));
    if (kept != pool.end()) assignment[static_cast<size_t>(kept - pool.begin())] = static_cast<int>(i);
  }
  for (int index : visible) {
    ChatLine& line = *allmsg[static_cast<size_t>(index)];
    auto slot = std::find(assignment.begin(), assignment.end(), index);
    bool draw = false;
    if (slot == assignment.end()) {
      slot = std::find(assignment.begin(), assignment.end(), -1);
      if (slot == assignment.end()) continue;  // no row free: drawn by a later pass
      *slot = index;
      draw = true;
    }
    const auto& row = rowclips[static_cast<size_t>(slot - assignment.begin())];
    if (!row) continue;
    if (draw)
      DrawRow(*row, line);
    else
      ResetRow(*row);
    // Row positions count from the visible edge: a line at y 130 with top 100 sits at 30.
    row->SetY(line.y - top);
    row->SetVisible(true);
  }
  // Lines that left the band lose their row here and are drawn anew when they return.
  pool = assignment;
  messages->SetVisible(true);
  Imitation::UpdateAll(messages.get());
}

void ChatBuffer::ShowChild(const rt::Container& row, const char* name, bool visible) {
  if (auto child = row.ChildByName(name)) child->SetVisible(visible);
}

void ChatBuffer::WriteText(rt::TextField& field, const ChatLine& line) {
  if (Config::rtl)
    Util::SetText(field, line.formattedmsg, true);
  else
    field.SetHtmlText(line.formattedmsg);
  field.SetHeight(line.height);
  field.SetScrollV(1);
}

void ChatBuffer::ShowAvatar(rt::Container& row, const ChatLine& line, bool shown) const {
  auto avatar = std::dynamic_pointer_cast<AvatarMov>(row.ChildByName("AVATAR"));
  if (!avatar) return;
  if (shown) {
    avatar->internal_flipped = line.IsOwn();
    // DisableClick lasts for the avatar clip's lifetime, so turning click_enabled back on does not
    // re-arm rows drawn before.
    if (!click_enabled) avatar->DisableClick();
    avatar->ShowUID(line.userid);
    avatar->SetVisible(true);
  } else {
    avatar->Clear();
    avatar->SetVisible(false);
  }
}

void ChatBuffer::FinishRow(rt::Clip& row) {
  row.SetCacheAsBitmap(true);
  Imitation::FreeBitmapAll(&row);
  Imitation::UpdateAll(&row);
}

void ChatBuffer::OpenProfile(const std::string& userid) {
  ChatHost::Current().open_window(
      "profile.Profile", rt::Value::MakeRecord({{"user_id", userid}, {"fadeIn", "left"}, {"fadeOut", "left"}}));
}

}  // namespace syscode
