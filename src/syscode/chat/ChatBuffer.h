// What both chat list families share: the lines in order of arrival, the odd/even and sender
// bookkeeping as lines are added, the day rows before the first line of each new date, and the
// drawing of the lines that fall into the visible area into a small fixed pool of row clips.
//
// The chat layout a buffer draws into is a clip with `MASK` (the visible area, frames 1 to 50)
// and `MESSAGES`, whose `ITEMS` holds `PROTOTYPE` (a hidden row for measuring) and the rows
// `MESSAGE1` to `MESSAGE<num>`. Each family draws a row its own way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace rt {
class Clip;
class Container;
class TextField;
}  // namespace rt

namespace syscode {

class ChatLine;

class ChatBuffer {
 public:
  /// The band drawn reaches this far below the visible area.
  static constexpr double BAND_MARGIN = 25;
  /// The frames of `MASK`: the last at the start of the list, one less per unit scrolled.
  static constexpr int MASK_FRAMES = 50;

  explicit ChatBuffer(int rows);
  virtual ~ChatBuffer();
  ChatBuffer(const ChatBuffer&) = delete;
  ChatBuffer& operator=(const ChatBuffer&) = delete;

  /// Sum of the heights of the placed lines.
  double fullheight = 0;
  std::string lastuserid;
  bool oddline = false;
  /// Format new lines in the clan style.
  bool clanchat = false;
  /// The list position shown at the upper edge of the visible area; negative puts a short list
  /// that far below the edge.
  double top = 0;
  /// Height of a one-line line; the owners' scroll step.
  double default_line_height = 25;
  /// Called with the user id of a tapped user link.
  std::function<void(const std::string& userid)> OnUserClick;
  /// The number of row clips in the layout.
  int num;
  /// False: the avatars in the rows do not open profiles.
  bool click_enabled = true;
  bool lastisevent = false;
  /// The lines in order of arrival; owned by the buffer.
  std::vector<std::shared_ptr<ChatLine>> allmsg;
  /// For row n (at index n - 1), the index in `allmsg` of the line it shows, or -1.
  std::vector<int> pool;

  void Clear();
  /// Adds the system line {TS 0, UID -1, NAME "", MSG text}.
  void AddSysMsg(const std::string& text, rt::Container* prototype);
  /// Adds the day row for the time, when a prototype with a `DAY` child is given.
  void AddTimeStamp(uint32_t ts, rt::Container* prototype);
  /// Draws the lines that fall into the visible area into the rows; `refresh` draws every row
  /// anew.
  void DrawMessages(rt::Container& chat, bool refresh = false);

 protected:
  /// Adds the line of a chat line record; null when it is dropped (a blocked sender, a seat
  /// number outside 1 to 3).
  std::shared_ptr<ChatLine> AddLine(const rt::Value& tag, rt::Container* prototype);

  virtual std::shared_ptr<ChatLine> MakeLine(const rt::Value& tag) = 0;
  /// Whether the record takes part in the day rows.
  virtual bool TakesDayRow(const rt::Value& tag) const = 0;
  /// Measures a line added with a prototype, setting its height.
  virtual void MeasureAdded(ChatLine& line, rt::Container& prototype) = 0;
  /// Measures a line first met by a drawing (`prototype` may be null).
  virtual void MeasureAtDraw(ChatLine& line, rt::Container* prototype) = 0;
  /// Draws the line into the row, which is then shown.
  virtual void DrawRow(rt::Clip& row, ChatLine& line) = 0;
  /// Called for every row when a drawing starts, and for a row kept for its line.
  virtual void ResetRow(rt::Clip& /*row*/) {}

  /// Shows or hides a child of a row, when the row has it.
  static void ShowChild(const rt::Container& row, const char* name, bool visible);
  /// Writes the line's markup into a text field of its row, right to left where the game is.
  static void WriteText(rt::TextField& field, const ChatLine& line);
  /// Shows the sender's avatar in the row's `AVATAR`, or clears and hides it.
  void ShowAvatar(rt::Container& row, const ChatLine& line, bool shown) const;
  /// Caches a drawn row as one picture and has it drawn anew.
  static void FinishRow(rt::Clip& row);
  /// Opens the profile window of a user, sliding in from the left.
  static void OpenProfile(const std::string& userid);

 private:
  /// The local date of the time as one number, yyyymmdd; 0 without a time.
  static int DateKey(uint32_t ts);
  /// Measures a line not yet measured and places it at the end of the list.
  void PlaceLine(ChatLine& line, rt::Container* prototype);

  /// The date of the last dated line, yyyymmdd; -1 before any.
  int lastdate_ = -1;
};

}  // namespace syscode
