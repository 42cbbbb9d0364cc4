// What the sound manager needs of the rest of the core: the site (which chooses the voices),
// the base address of the application's files, a way to fetch a file, and the diagnostic
// trace. The start-up installs the program's answers; until then the site is "fr", files come
// from the application's own folder and diagnostics go to the debug console.
#pragma once

#include <functional>
#include <string>

#include "runtime/net/Loader.h"

namespace syscode {

struct SoundsHost {
  using LoadDone = std::function<void(const rt::LoadResult&)>;

  std::function<std::string()> siteid;
  /// The application's base address; sound files lie below its "assets/".
  std::function<std::string()> appbaseurl;
  /// Fetches a file's bytes and calls `done` once, from a later turn of the loop.
  std::function<void(const std::string& address, LoadDone done)> load;
  /// A diagnostic line with its code, for the debug output only.
  std::function<void(int code, const std::string& line)> trace;

  /// The one host of the program, changed in place.
  static SoundsHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
