/*
 * Keeps decoded pictures in one program-wide map and fetches the ones it lacks. LoadImage looks up
 * the address exactly as the caller wrote it, and resolves it just for the download; the result is
 * stored under the written address again. A pack takes another way in: AddImagePack downloads the
 * archive, ReadPack queues its entries, and DecodeNext stores them one by one under prefix plus
 * entry name. Those keys must therefore equal the addresses later given to LoadImage.
 */
#include "syscode/images/ImageCache.h"

#include <deque>
#include <map>
#include <span>
#include <utility>

#include "runtime/codec/ZipWalk.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/Loader.h"
#include "syscode/config/Config.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/web/MyLoader.h"
#include "syscode/web/WebHost.h"

namespace syscode {
namespace {

std::map<std::string, std::shared_ptr<rt::BitmapData>, std::less<>>& Pictures() {
  static std::map<std::string, std::shared_ptr<rt::BitmapData>, std::less<>> pictures;
  return pictures;
}

constexpr std::string_view APP_SCHEME = "app:/";

/// One picture of a pack, waiting for its turn to be decoded.
struct PackEntry {
  std::string key;
  rt::Bytes bytes;
};

/// True for a relative path that stays below its base: no "..", no root, no drive or scheme.
bool IsPlainRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  const size_t colon = path.find(':');
  // A colon before the first slash would read as a drive or scheme: "c:a" and "x:/a" are refused,
  // "a/b:c" passes. Without any slash, find gives npos, so a colon anywhere refuses the path.
  if (colon != std::string_view::npos && colon < path.find('/')) return false;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    // Compares whole segments, so "a/../b" is refused while "a..b/c" passes.
    if (path.substr(begin, end - begin) == "..") return false;
    begin = end + 1;
  }
  return true;
}

/// Decodes the entries one per turn of the loop, so that a large pack never stalls a frame.
void DecodeNext(const std::shared_ptr<std::deque<PackEntry>>& entries) {
  if (entries->empty()) return;
  PackEntry entry = std::move(entries->front());
  entries->pop_front();
  // A picture that cannot be decoded is logged and dropped, and the rest of the pack still
  // follows.
  try {
    ImageCache::Store(entry.key, rt::BitmapData::Decode(std::span(entry.bytes.data(), entry.bytes.size()), entry.key));
  } catch (const std::exception& error) {
    MyTrace::DebugOutput(std::string("ImageCache.AddImagePack skipped: ") + error.what());
  }
  // The posted function holds a share of the queue, which keeps it alive between turns; after the
  // last entry nothing is posted.
  if (!entries->empty()) rt::Loop::Current().Post([entries] { DecodeNext(entries); });
}

}  // namespace

// With the default base, "flags/a.png" becomes "app:/flags/a.png". An unlisted scheme falls
// through to the relative-path test, where its colon makes the result empty.
std::string ImageCache::Resolve(const std::string& address) {
  if (address.starts_with("//")) return (Config::protocol.empty() ? "https" : Config::protocol) + ":" + address;
  if (address.starts_with("http://") || address.starts_with("https://")) return address;
  if (address.starts_with(APP_SCHEME)) {
    return IsPlainRelativePath(std::string_view(address).substr(APP_SCHEME.size())) ? address : std::string();
  }
  return IsPlainRelativePath(address) ? baseurl + address : std::string();
}

std::shared_ptr<rt::BitmapData> ImageCache::Cached(const std::string& address) {
  const auto found = Pictures().find(address);
  return found == Pictures().end() ? nullptr : found->second;
}

void ImageCache::Store(const std::string& address, std::shared_ptr<rt::BitmapData> data) {
  if (data) Pictures()[address] = std::move(data);
}

// Cached and freshly loaded pictures both reach the caller through here, so the arguments are
// prepared by AsList in either case.
void ImageCache::CallBack(const Callback& callback, rt::Value& args, const std::shared_ptr<rt::BitmapData>& data) {
  MyLoader::AsList(args);
  callback(std::make_shared<rt::Bitmap>(data, true), args);
}

void ImageCache::LoadImage(Callback callback, rt::Value args, const std::string& address) {
  if (address.empty() || !callback) return;
  // On a hit the callback runs before LoadImage returns, so callers must be ready for it at once.
  if (const std::shared_ptr<rt::BitmapData> data = Cached(address)) {
    CallBack(callback, args, data);
    return;
  }
  const std::string url = Resolve(address);
  if (url.empty()) {
    MyTrace::DebugOutput("ImageCache.LoadImage refused: " + address);
    return;
  }
  MyLoader::LoadBitmap(
      url,
      [address, callback = std::move(callback)](const std::shared_ptr<rt::Bitmap>& picture, rt::Value& list) {
        if (!picture || !picture->Data()) return;
        Store(address, picture->Data());
        CallBack(callback, list, picture->Data());
      },
      std::move(args));
}

void ImageCache::AddImagePack(const std::string& address, const std::string& prefix) {
  auto fail = [address](const std::string& error) { MyTrace::DebugOutput("ImageCache.AddImagePack ERROR: " + error); };
  const std::string url = Resolve(address);
  rt::Loader* files = WebHost::Current().loader;
  if (url.empty() || !files) {
    fail(url.empty() ? "refused " + address : "no loader is installed");
    return;
  }
  rt::Transfer transfer = files->Load(url, [address, prefix, fail](const rt::LoadResult& r) {
    if (!r.ok) return fail(r.error);
    ReadPack(address, prefix, rt::ByteView(r.data.data(), r.data.size()));
  });
  transfer.Release();
}

void ImageCache::ReadPack(const std::string& address, const std::string& prefix, rt::ByteView archive) {
  auto entries = std::make_shared<std::deque<PackEntry>>();
  rt::ZipWalk::Walk(archive, MAX_ENTRY_BYTES, [&](std::string_view name, rt::ByteView data) {
    // Name and bytes are copied because decoding starts on a later turn, when the archive view may
    // no longer be valid.
    entries->push_back({prefix + std::string(name), rt::Bytes(data.begin(), data.end())});
  });
  if (entries->empty()) MyTrace::DebugOutput("ImageCache.AddImagePack: no picture in " + address);
  rt::Loop::Current().Post([entries] { DecodeNext(entries); });
}

void ImageCache::AddSiteFlagPack() {
  const std::string& site = Config::siteid;
  // A two-letter site such as "de" uses its own folder; "com", for its length, and "xy", for its
  // first letter, use the common one.
  const std::string folder = site.size() != 2 || site.starts_with('x') ? std::string(COMMON_FLAG_FOLDER) : site;
  const std::string prefix = "client/assets/flags/" + folder + "/";
  // On Android the scheme goes on the download address alone; the keys keep the plain prefix, so
  // lookups by relative address work on every platform.
  AddImagePack((Config::android ? std::string(APP_SCHEME) : std::string()) + prefix + "all.zip", prefix);
}

void ImageCache::Reset() { Pictures().clear(); }

}  // namespace syscode
