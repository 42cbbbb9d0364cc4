// The right-to-left editor of one edit field on the right-to-left site. The typing goes to a
// hidden native text input of the device; the visible field (the mirror's overlay) shows the
// typed text shaped right to left, and a drawn caret blinks at the end of the text, which is
// the left end of its last line. The logical text, in typing order, is kept apart from the
// shaped text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Shape.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"
#include "syscode/util/RtlEditor.h"

namespace rt {
class TextField;
class Event;
}  // namespace rt

namespace syscode {

class RtlUtil {
 public:
  /// Right-to-left editing is on; set by the configuration with its right-to-left flag.
  static inline bool& rtl_config = RtlEditor::enabled;

  RtlUtil() = default;
  ~RtlUtil();
  RtlUtil(const RtlUtil&) = delete;
  RtlUtil& operator=(const RtlUtil&) = delete;

  /// Makes the shaping of right-to-left text ready (once).
  static void InitArabicUtils();
  /// Sets the editor up on the visible field: its hidden input, its caret and its listeners.
  void RTLEditSetup(rt::TextField& field);
  /// The logical text: the visible field's text while right-to-left editing is off, "" before
  /// the editor is set up.
  std::string GetRTLEditText() const;
  /// The visible field, and when set up the logical text and the hidden input, take `text`.
  void SetRTLEditText(const std::string& text);
  /// Shows the logical text shaped in the visible field, right-aligned.
  void UpdateRTLEdit();
  /// Shapes `text` into the visible field; without `keeplayout` its alignment is mirrored.
  void LoadArabicText(const std::string& text, bool keeplayout = false);
  /// Removes the listeners, the hidden input and the visible field; the caret turns clear.
  void Dispose();

  bool SetUp() const { return setup_; }
  const std::string& RealText() const { return realtext_; }
  rt::TextField* Field() const { return tf_.lock().get(); }
  rt::TextField* HiddenInput() const { return input_.get(); }
  /// The one drawn caret of every editor; null before the first setup.
  static rt::Shape* Caret() { return caret_shape_.get(); }
  /// The hidden input that has the focus, or null.
  static rt::TextField* FocusMarker() { return marker_; }
  /// Forgets the shared caret and the focus marker (a new run).
  static void Reset();

  /// The event handlers, public for the platform's events and for tests.
  void OnFrame();
  void OnClick();
  void OnFocusIn();
  void OnInputChange();
  void OnInputFocusOut();

 private:
  void MakeCaret(rt::TextField& field);
  /// Where the device has no text input of its own (the desktop): a hidden input field on the
  /// stage, which takes the keys while it has the focus.
  static std::shared_ptr<rt::TextField> OwnHiddenInput(rt::TextField& field, double w, double h);

  std::weak_ptr<rt::TextField> tf_;
  std::shared_ptr<rt::TextField> input_;
  std::string realtext_;
  bool setup_ = false;
  int frames_ = 0;
  rt::Timer focus_timer_;
  std::vector<rt::Connection> connections_;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
  static inline std::shared_ptr<rt::Shape> caret_shape_;
  static inline rt::TextField* marker_ = nullptr;
};

}  // namespace syscode
