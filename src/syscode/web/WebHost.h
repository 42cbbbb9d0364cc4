// What the loaders and the JSON queries need of the platform: the runtime's loader for files
// by address, its HTTP client, the sample format of the sound device and the reader of module
// files (the configuration's mapping of their addresses they read themselves). The start-up installs them; until
// then every load and query fails as one that cannot be started.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/codec/Bytes.h"

namespace rt {
class Container;
class HttpClient;
class Loader;
struct PcmFormat;
}  // namespace rt

namespace syscode {

struct WebHost {
  /// Not owned; null while none is installed.
  rt::Loader* loader = nullptr;
  rt::HttpClient* http = nullptr;
  /// The format sounds are decoded to; null when there is no device to play them on.
  const rt::PcmFormat* sound_format = nullptr;
  /// Reads a module file into its root clip. A module file is data only: nothing in it runs.
  /// Throws, naming `source`, for a damaged file. Empty while no reader is installed.
  std::function<std::shared_ptr<rt::Container>(rt::ByteView bytes, const std::string& source)> read_module;

  /// The one host of the program, changed in place.
  static WebHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
