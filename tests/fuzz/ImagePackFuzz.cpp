// Reads an image pack as the picture cache does: the archive walked entry by entry from its first
// byte, each entry decoded as a picture. A damaged entry is an error that names it, never more.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/codec/ZipWalk.h"
#include "runtime/display/BitmapData.h"
#include "syscode/images/ImageCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::ZipWalk::Walk(rt::ByteView(data, size), syscode::ImageCache::MAX_ENTRY_BYTES,
                    [](std::string_view name, rt::ByteView entry) {
                      try {
                        rt::BitmapData::Decode(std::span(entry.data(), entry.size()), std::string(name));
                      } catch (const std::runtime_error&) {
                        // the cache skips the entry and reports it
                      }
                    });
  return 0;
}
