// The client's file loaders: text, sound and picture by address, and text sent by POST. All
// share one contract: when the request ends, well or badly, the callback comes exactly once
// with the result (null on any failure) in front of the caller's own arguments, and a loader
// never raises to its caller. Failures are written to the debug output only. Loaders set no
// time-out. Addresses reach only the application's own folder ("app:/") and the web; any other
// address, a local path included, fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace rt {
class Bitmap;
class Container;
class Sound;
}  // namespace rt

namespace syscode {

class MyLoader {
 public:
  MyLoader() = delete;

  /// Diagnostic codes of the loaders' debug lines.
  static constexpr int CODE_PICTURE = 31;
  static constexpr int CODE_TEXT = 32;
  static constexpr int CODE_SOUND = 33;

  /// Receives the argument list: the result first (the text, null, or with status a record of
  /// `data` and `status`), then the caller's arguments.
  using TextCallback = std::function<void(rt::Value& args)>;
  /// Receives the sound, null on failure, then the caller's arguments.
  using SoundCallback = std::function<void(std::shared_ptr<const rt::Sound> sound, rt::Value& args)>;
  /// Receives a picture over the decoded pixels with smoothing on, null on failure, then the
  /// caller's arguments.
  using BitmapCallback = std::function<void(std::shared_ptr<rt::Bitmap> picture, rt::Value& args)>;
  /// Receives the root clip of a module file, null on failure, then the caller's arguments.
  using ClipCallback = std::function<void(std::shared_ptr<rt::Container> clip, rt::Value& args)>;
  using ByteProgress = std::function<void(uint64_t loaded, uint64_t total)>;

  /// Loads a text by GET. A call without a callback loads nothing. `args` is a list (absent or
  /// null for none).
  static void LoadText(const std::string& url, TextCallback callback, rt::Value args = {}, bool withStatus = false);
  /// Sends `text` as "text/plain" by POST and hands over the answer as `LoadText` does.
  static void PostData(const std::string& text, const std::string& url, const TextCallback& callback,
                       rt::Value args = {}, bool withStatus = false);
  /// Loads and decodes a compressed sound file.
  static void LoadSound(const std::string& url, SoundCallback callback, rt::Value args = {});
  /// Loads and decodes a picture.
  static void LoadBitmap(const std::string& url, BitmapCallback callback, rt::Value args = {});
  /// Loads a module file, from the address the configuration maps `url` to, and reads it into
  /// its root clip. What the callback raises with a clip in hand is not caught here: it goes on
  /// to the uncaught-error report.
  /// `progress`, where given, hears of the bytes as they come: those read and the file's size.
  static void LoadModuleFile(const std::string& url, ClipCallback callback, rt::Value args = {},
                             ByteProgress progress = {});

  /// The caller's argument list as a list: absent or null give an empty list, any other value
  /// that is not a list becomes the list's one item.
  static rt::Value& AsList(rt::Value& args);
  /// The caller's argument list with the result in front.
  static rt::Value& PutFirst(rt::Value& args, rt::Value result);
};

}  // namespace syscode
