// Small pictures that the client shows many times (country flags, outside profile pictures),
// loaded once and kept for the whole run by address. Every caller gets a picture object of its
// own over the shared pixels. An image pack, a zip archive of pictures, fills the cache in one
// download.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "runtime/codec/Bytes.h"
#include "runtime/value/Value.h"

namespace rt {
class Bitmap;
class BitmapData;
}  // namespace rt

namespace syscode {

class ImageCache {
 public:
  ImageCache() = delete;

  /// Receives a new picture with smoothing on, then the caller's arguments. A callback that
  /// belongs to an object is bound to it by the caller (rt::Bind), so it never outlives it.
  using Callback = std::function<void(std::shared_ptr<rt::Bitmap> picture, rt::Value& args)>;

  /// The biggest picture file a pack entry may unpack to.
  static constexpr size_t MAX_ENTRY_BYTES = 4 * 1024 * 1024;
  /// The folder of the flags of sites that have none of their own.
  static constexpr const char* COMMON_FLAG_FOLDER = "xx";

  /// Where addresses without a scheme are found: the application's own files.
  static inline std::string baseurl = "app:/";

  /// Calls back with a picture of the address, from the cache or once it has loaded. An empty
  /// address, a failed load, and an address that leads outside the application's own files or
  /// the web call nobody back.
  static void LoadImage(Callback callback, rt::Value args, const std::string& address);
  /// Downloads a pack and caches each of its pictures under `prefix` + its entry name.
  static void AddImagePack(const std::string& address, const std::string& prefix);
  /// Adds the configured site's flag pack, whose keys are the flag addresses of the country table.
  static void AddSiteFlagPack();

  /// The address a picture is fetched from: a scheme for "//", the base for a relative path.
  /// Empty for an address that may not be loaded.
  static std::string Resolve(const std::string& address);
  /// The cached pixels of an address; null when none.
  static std::shared_ptr<rt::BitmapData> Cached(const std::string& address);
  /// Keeps pixels under an address, replacing what it held; null keeps nothing.
  static void Store(const std::string& address, std::shared_ptr<rt::BitmapData> data);
  /// Forgets every picture (a new run).
  static void Reset();

 private:
  static void CallBack(const Callback& callback, rt::Value& args, const std::shared_ptr<rt::BitmapData>& data);
  static void ReadPack(const std::string& address, const std::string& prefix, rt::ByteView archive);
};

}  // namespace syscode
