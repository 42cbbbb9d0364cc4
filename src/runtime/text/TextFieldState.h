// What a text field holds: its characters and formats, its box, its editing state and its
// layout. Private to the text fields.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/loop/Loop.h"
#include "runtime/text/CharFilter.h"
#include "runtime/text/FormatRuns.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextLayout.h"

namespace rt {

struct TextField::State {
  std::u32string chars;
  std::string text;  // the same characters in UTF-8
  FormatRuns runs;
  TextFormat format;  // the default format

  double width = 0, height = 0;
  bool wordWrap = false;
  bool multiline = false;
  AutoSize autoSize = AutoSize::None;
  VerticalAlign valign = VerticalAlign::Top;
  bool border = false, background = false;
  uint32_t borderColor = 0x000000, backgroundColor = 0xffffff;
  bool selectable = true;

  TextType type = TextType::Dynamic;
  bool password = false;
  int maxChars = 0;
  std::string restrict;
  CharFilter filter;

  int anchor = 0, caret = 0;    // the selection runs from the anchor to the caret
  std::optional<double> goalX;  // where up and down aim, kept over short lines
  int scrollV = 1;
  double scrollH = 0;
  std::u32string preedit;  // text of the input method, shown at the caret until committed
  int preeditCursor = 0;

  bool focused = false;
  bool caretOn = true;
  Timer blink;
  bool dragging = false;
  int64_t lastDownMs = -1;
  int lastDownIndex = -1;

  /// What an edit of the player's can be undone to.
  struct Snapshot {
    std::u32string chars;
    FormatRuns runs;
    int anchor = 0, caret = 0;
  };
  std::vector<Snapshot> undo, redo;
  bool typing = false;  // the last edit typed a letter: the next joins its undo step

  TextLayout layout;

  /// UTF-8 with every line break ("\r\n", "\r", "\n") made "\n".
  static std::u32string Normalised(const std::string& utf8);
  /// Where the input method's text is shown: the start of the selection.
  int ComposeAt() const { return std::min(anchor, caret); }
  int TextToDisplay(int i) const;
  int DisplayToText(int d) const;
  /// The top of the first line shown, in the text's space; below zero where the text stands
  /// lower in its box than its top.
  double ScrollTop() const;
};

}  // namespace rt
