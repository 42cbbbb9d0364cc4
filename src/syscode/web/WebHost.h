// What the loaders and the JSON queries need of the platform: the runtime's loader for files
// by address, its HTTP client, and the sample format of the sound device. The start-up
// installs them; until then every load and query fails as one that cannot be started.
#pragma once

namespace rt {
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

  /// The one host of the program, changed in place.
  static WebHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
