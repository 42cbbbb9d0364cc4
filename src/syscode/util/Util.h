// The core's static operations that every module leans on: tag records made from server XML, the
// tolerant readers through which outside values pass before use, the texts that the client
// shows, sends and traces, and the right-to-left treatment of texts on the Arabic site.
//
// Nothing here raises for malformed data: a missing or damaged value falls back to a default.
// Texts are UTF-8; every length and position counts characters, never bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/loop/Calendar.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"

namespace pugi {
class xml_node;
}

namespace rt {
class BitmapData;
class Clip;
class DisplayObject;
class Container;
class Shape;
class Tween;
struct Filter;
class Event;
class EventDispatcher;
class TextField;
}  // namespace rt

namespace syscode {

class Util {
 public:
  Util() = delete;

  // ---- Tag records and value readers ----

  /// The tag record of an element: attributes as texts, children as records under their names,
  /// a repeated child name as a list in document order. A null element gives null.
  static rt::Value XMLTagToObject(const pugi::xml_node& element);
  /// The tag record of the root element of an XML text; null when the text holds no element.
  static rt::Value XMLTagToObject(std::string_view xml);

  /// The value as text; a missing or null value gives `fallback` when that is a text, else "".
  static std::string StringVal(const rt::Value& value, const rt::Value& fallback = "");
  /// The value as a number; where it gives none, `fallback` when that is a number, else 0.
  /// Null, "" and false give 0 and do not take the fallback.
  static double NumberVal(const rt::Value& value, const rt::Value& fallback = 0);
  /// The shortest decimal text that reads back as the same number; exponent form only below
  /// 1e-6 and from 1e21 on; NaN, Infinity and -Infinity as these words.
  static std::string NumberToText(double n);

  /// `count` upper-case hexadecimal digits: the value's lowest digits, zero-padded.
  static std::string IntToHex(uint32_t value, unsigned count);
  /// The hexadecimal digits at the start of the text (modulo 2^32); 0 for none.
  static uint32_t HexToInt(std::string_view text);
  static int CountBits(uint32_t value);

  /// Reads object-literal text such as `{AVERAGE:2000,RANGE:-3}`: unquoted keys, quoted texts,
  /// numbers, lists, true, false and null. A missing or null text reads as "{}"; a syntax error
  /// gives null and a line on the debug console.
  static rt::Value ParseJsVar(const rt::Value& text);

  /// A whole number from min to max, both included, each equally likely (max comes first).
  static int32_t Random(int32_t max = 999999999, int32_t min = 0);
  /// The number at the end of an instance name (`BTN12` gives 12), else the name as a number.
  static int32_t IdFromStringEnd(std::string_view text);
  /// Puts the items of a list in a random order, in place; returns the list.
  static rt::Value& ShuffleArray(rt::Value& list);
  /// The member found by walking a dotted path of keys: `a.b.c` is member c of b of a.
  static const rt::Value& ObjByPath(std::string_view path, const rt::Value& value);
  /// The record as percent-encoded name=value pairs joined by "&". With `addrnd` the record
  /// first gets a random `rnd`, which the caller's record keeps.
  static std::string FormatGetParams(rt::Value* params, bool addrnd = false);

  /// Where the readers write their complaints (default: standard error). Empty restores it.
  static void SetDebugConsole(std::function<void(const std::string&)> console);
  static void DebugConsole(const std::string& line);

  // ---- Formatting ----

  /// Put between groups of three digits by FormatNumber.
  static inline std::string thousand_separator = " ";
  /// Written by FormatNumber in place of the decimal point.
  static inline std::string decimal_separator = ".";

  /// The loop's current date as `2024-03-05 07:04:09`, local or UTC, optionally with ".045".
  static std::string FormatTimeStamp(bool utc = false, bool subsecond = false);
  static std::string FormatDateTime(int year, int month, int day, int hour, int minute, int second);
  /// Fixed-point with `decimals` digits (0 to 20), ties away from zero, grouped by threes.
  static std::string FormatNumber(double number, int decimals = 0, bool usethousandsep = true);
  /// Puts the whole pad in front (or behind) until the text has at least `length` characters.
  static std::string PaddingLeft(std::string_view text, std::string_view pad, int length);
  static std::string PaddingRight(std::string_view text, std::string_view pad, int length);
  /// A countdown: `1 days`, `01:02:05` or `00:59`; with `separatedays` false the days are
  /// followed by the time, with `separatedate` only the time within the day is shown.
  static std::string FormatRemaining(const rt::Value& seconds, bool separatedays = true, bool separatedate = false);
  /// Minutes (not limited to 59) and seconds: `62:05`.
  static std::string FormatRemaining2(const rt::Value& seconds);
  /// A number of seconds or milliseconds since 1970 as a local date in the translated pattern
  /// `date_format`; "" for values not after 2000-01-01.
  static std::string FormatLocalDate(const rt::Value& value);
  /// A calendar date in the translated pattern `date_format`.
  static std::string FormatLocalDate(const rt::Date& date);
  /// `yyyy-mm-dd` in the order and form of the site.
  static std::string FormatDate(std::string_view text);
  /// Removes white space at both ends and turns each inner run of white space holding a line
  /// feed into one line feed.
  static std::string StrTrim(std::string_view text);
  static std::string Trim(std::string_view text) { return StrTrim(text); }
  /// A typed chat line without control characters and trimmed; raw otherwise, since the
  /// command's writer escapes it.
  static std::string CleanupChatMessage(const rt::Value& value);
  /// Simple upper case, except that the four forms of the letter i all become "i".
  static std::string UpperCase(std::string_view text);
  /// Replaces en dashes by hyphens.
  static std::string RemoveInvisibleChars(std::string_view text);
  /// An indented dump of a value, one line per member.
  static std::string FormatTrace(const rt::Value& value, const std::string& prefix = "",
                                 const std::string& postfix = "");
  /// Rounds to `decimals` places, halves towards positive infinity.
  static double RoundDecimalPlace(double number, int decimals);
  /// Seconds since `start`, a reading of the loop's millisecond clock.
  static double CalcDelay(int64_t start);
  static double DegreesToRadians(double d);
  static double RadiansToDegrees(double r);

  // ---- Display and bitmap helpers (built in the library syscode_displayutil) ----

  /// Where an object stands on the stage, with its width and height as its parent sees them.
  struct StagePosition {
    double x = 0, y = 0, w = 0, h = 0;
  };
  /// A picture of an object drawn through its own transform.
  struct Shot {
    double scaleX = 1, scaleY = 1;
    /// The stage position of the picture's top left corner.
    double x = 0, y = 0;
    double w = 0, h = 0;
    /// Null when the picture would have no pixels.
    std::shared_ptr<rt::BitmapData> b;
  };
  /// One piece of a picture cut by BreakUp.
  struct Piece {
    double x = 0, y = 0, w = 0, h = 0;
    double dx = 0, dy = 0;
    std::shared_ptr<rt::BitmapData> b;
  };
  static constexpr int DEFAULT_TILE = 512;
  static constexpr double DEFAULT_SLICE_SHADOW = 2;

  /// Stops (or plays) the clip and every clip below it reached through clips only.
  static void StopAllChildrenMov(rt::DisplayObject* clip);
  /// The text field of a layout's text: the object itself when it is a field, else the field
  /// `FIELD` of the label clip that holds it; null for neither.
  static std::shared_ptr<rt::TextField> FieldOf(const std::shared_ptr<rt::DisplayObject>& text);
  static void StartAllChildrenMov(rt::DisplayObject* clip);
  static void RemoveChildren(rt::Container* container);
  /// Descendants accepted by the filter (all without one); the clip itself is not counted.
  static int CountAllChildrenMov(rt::DisplayObject* clip,
                                 const std::function<bool(const rt::DisplayObject&)>& filter = {});
  static StagePosition LocalToGlobal(const rt::DisplayObject& object);
  static StagePosition LocalToGlobalBounded(const rt::DisplayObject& object);
  static void MoveTo(rt::DisplayObject& object, const rt::DisplayObject& target);
  static void MoveToLocal(rt::DisplayObject& object, const rt::DisplayObject& target);
  static void MoveToAndScale(rt::DisplayObject& object, const rt::DisplayObject& target);
  /// Shows the object in the solid colour (0xRRGGBB), alpha kept, and tells the mirroring.
  static void SetColor(rt::DisplayObject& object, uint32_t colour);
  static void SetTint(rt::DisplayObject& object, uint32_t colour, double amount);
  /// 0 is grey, 1 leaves colours unchanged, above 1 strengthens them.
  static rt::Filter GetSaturationFilter(double amount);
  static Shot GetShot(const rt::DisplayObject& object);
  static std::vector<Piece> BreakUp(int width, int height, int spacing, const rt::DisplayObject& object);
  /// A new clip of opaque tiles of the object, each overlapping its neighbours by 2 pixels.
  static std::shared_ptr<rt::Clip> TileImage(const rt::DisplayObject& object, int tile_width = DEFAULT_TILE,
                                             int tile_height = DEFAULT_TILE);
  /// The same tiles, handed to `done`, painted on a worker while the loop goes on showing frames:
  /// an object of drawings alone at once, one that also holds texts, pictures or shapes once
  /// those are painted after the next frame event, and one with a mask a band a frame on the
  /// loop's thread (at once, before this returns, without a loop).
  static void TileImageAside(const std::shared_ptr<rt::DisplayObject>& object, int tile_width, int tile_height,
                             std::function<void(std::shared_ptr<rt::Clip>)> done);
  /// Cuts the picture into bands at the positions (the object's height is appended to the
  /// caller's list), adds them to the owner and hides the object.
  static std::vector<std::shared_ptr<rt::BitmapData>> VerticalSliceImage(rt::Container& owner,
                                                                         rt::DisplayObject& object,
                                                                         std::vector<double>& positions,
                                                                         double shadow = DEFAULT_SLICE_SHADOW);
  static std::shared_ptr<rt::DisplayObject> RenderText(const rt::TextField& field);
  static std::shared_ptr<rt::Shape> DrawRectangleWithoutLine(uint32_t colour, double alpha, double x, double y,
                                                             double width, double height);
  /// The clip that now stands in the display tree: the skin's instance, or the clip itself.
  static std::shared_ptr<rt::DisplayObject> SwapSkin(const std::shared_ptr<rt::DisplayObject>& clip,
                                                     const std::string& module, const std::string& name);
  /// True for a clip that SwapSkin made.
  static bool SkinReady(const rt::DisplayObject& object);
  static void SwapTextcolor(rt::TextField& field, const std::string& variable, const std::string& module);
  /// A frame number, or the frame of a label (0 when the clip has none).
  static unsigned GetFrameNum(const rt::Clip& clip, const rt::Value& frame);
  static std::string MovName(const rt::DisplayObject& object);
  static std::string MovPathName(const rt::DisplayObject& object);
  static std::shared_ptr<rt::DisplayObject> FindTweenedObject(const rt::Container& container, const rt::Tween& tween);
  static void ShowChildrenOnScreen(rt::Container* clip);

  // ---- Listener registry and page calls (built in the library syscode_displayutil) ----

  /// An event handler, known by its identity so that the one added can be removed.
  using EventHandler = std::shared_ptr<std::function<void(rt::Event&)>>;

  /// Counts listeners and dispatches for the debug overlay while set.
  static inline bool debug_listeners = false;
  /// Dispatches counted since the debug overlay last reset it.
  static inline int32_t dispatch_count = 0;
  /// Makes the next CountEventListeners list every entry on the debug console.
  static inline bool trace_event_listeners = false;
  /// Prefixes that Trace lets through; empty lets everything through.
  static inline std::vector<std::string> traceFilter;
  /// A field to which Trace also appends; not owned.
  static inline std::weak_ptr<rt::TextField> traceOutput;

  /// The one road by which code adds listeners. A handler stands once per target, type and
  /// phase. A weak registration does not keep the handler alive: once its last owner lets it
  /// go, the listener does nothing and leaves the registry.
  static void AddEventListener(rt::EventDispatcher& target, const std::string& type, const EventHandler& handler,
                               bool capture = false, int32_t priority = 0, bool weak = false);
  /// Adds `fn` through the same road for as long as the returned connection stands; the
  /// connection removes it, and does nothing once the target has gone.
  static rt::Connection Subscribe(rt::EventDispatcher& target, const std::string& type,
                                  std::function<void(rt::Event&)> fn, bool capture = false, int32_t priority = 0);
  /// Removes the registration made with the same target, type, handler and phase.
  static void RemoveEventListener(rt::EventDispatcher& target, const std::string& type, const EventHandler& handler,
                                  bool capture = false);
  /// The entries of the counting registry; their counts start again from 0.
  static int CountEventListeners();
  /// Calls the hosting page's function with the arguments (a list); null for no answer and
  /// outside a page.
  static rt::Value ExternalCall(const std::string& name, const rt::Value& args = rt::Value::MakeList());
  /// Starts a GET of the address (relative ones start at the web base address) whose outcome
  /// nobody waits for; failures are swallowed.
  static void ExtraRequest(const std::string& url);
  /// One funnel statistics request, when the page gave a funnel id above 0.
  static void SendProstatData(const std::string& command);
  /// One debug line of the values joined by blanks, when the first passes the filter.
  static void Trace(std::initializer_list<rt::Value> values);
  /// A 16-character id of a share post by the user.
  static std::string NewPostId(const std::string& userid);
  /// The runtime's major and minor version as one number.
  static double GetPlayerVersion();
  /// Toggles the check mark `CHECK` of the clicked check box.
  static void OnCheckBoxClicked(rt::Event& event);

  // ---- Right-to-left text (on the right-to-left site; plain text elsewhere) ----

  /// Puts a text into a field: shaped right to left on the right-to-left site, with the field's
  /// alignment mirrored unless `keeplayout`; plain text elsewhere.
  static void SetText(rt::TextField& field, const std::string& text, bool keeplayout = false);
  /// Shapes the text into the field's HTML text, whatever the site.
  static void LoadArabicText(rt::TextField& field, const std::string& text, bool keeplayout = false);
  /// The shaped HTML text for the field, which is left unchanged.
  static std::string FormatArabicText(const std::string& text, const rt::TextField& field);
  static void InitArabicUtils();
  /// Mirrors the horizontal order of two objects that stand side by side, once per layout:
  /// again only after the first object is found back where it stood before the last swap.
  static void RTLSwap(const std::string& id, rt::DisplayObject* first, rt::DisplayObject* second,
                      bool keeplayout = false);
  /// Fits the font size of the clip's text field `CAPTION` to the clip's height and centres it.
  static void AutoAlignText(rt::Container& clip, const std::string& text);
  static void RTLEditSetup(rt::TextField& field);
  /// What the player typed into an edit field (not the shaped text shown on the right-to-left
  /// site).
  static std::string GetRTLEditText(rt::TextField& field);
  static void SetRTLEditText(rt::TextField& field, const std::string& text);
};

}  // namespace syscode
