// One bubble of a story: what it says, where it stands, where its tail points and how fast it
// is typed. A story is a list of them, played by SpeechBubbleManager.
#pragma once

#include <cstdint>
#include <string>

namespace uibase {

struct BubbleRecord {
  /// The state that stops the story once this bubble has played.
  static constexpr const char* PAUSE = "pause";

  std::string text;
  double x = 20;
  double y = 10;
  std::string direction = "left";
  double width = 300;
  /// Milliseconds per word, and the wait after typing.
  int64_t time = 300;
  int64_t finish = 3000;
  /// "pause" stops the story after this bubble; anything else goes on.
  std::string state;
};

}  // namespace uibase
