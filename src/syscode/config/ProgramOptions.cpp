#include "syscode/config/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "syscode/config/Config.h"
#include "syscode/config/Version.h"

namespace syscode {

namespace {

/// Boot keys that hold a truth value.
constexpr std::array<std::string_view, 4> FLAG_KEYS = {"mobile", "ios", "desktop", Config::PACKAGED_BUILD_KEY};
/// Boot keys that hold a number.
constexpr std::array<std::string_view, 1> NUMBER_KEYS = {"fps"};

struct Assignment {
  std::string key;
  std::string value;
};

std::optional<Assignment> SplitAssignment(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return std::nullopt;
  return Assignment{text.substr(0, equals), text.substr(equals + 1)};
}

template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::optional<int> ReadWhole(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

rt::Value ProgramOptions::DefaultBootRecord() {
  return rt::Value::MakeRecord({{"mobile", true},
                                {"ios", false},
                                {"siteid", "fr"},
                                {"clientparams", "app:/client/clientparams_fr.xml"},
                                {"appbaseurl", "app:/client/"}});
}

std::string ProgramOptions::SetBootValue(const std::string& assignment) {
  const std::optional<Assignment> pair = SplitAssignment(assignment);
  if (!pair) return "--boot wants KEY=VALUE, not \"" + assignment + "\"";
  if (IsOneOf(FLAG_KEYS, pair->key)) {
    if (pair->value != "0" && pair->value != "1") return "--boot " + pair->key + " wants 0 or 1";
    bootparams.Set(pair->key, pair->value == "1");
  } else if (IsOneOf(NUMBER_KEYS, pair->key)) {
    const std::optional<int> number = ReadWhole(pair->value);
    if (!number || *number <= 0) return "--boot " + pair->key + " wants a whole number above 0";
    bootparams.Set(pair->key, *number);
  } else {
    bootparams.Set(pair->key, pair->value);
  }
  return "";
}

std::string ProgramOptions::SetPageValue(const std::string& assignment) {
  const std::optional<Assignment> pair = SplitAssignment(assignment);
  if (!pair) return "--page wants KEY=VALUE, not \"" + assignment + "\"";
  pageparams.Set(pair->key, pair->value);
  return "";
}

std::string ProgramOptions::SetSize(const std::string& text) {
  const size_t x = text.find('x');
  const std::optional<int> w = x == std::string::npos ? std::nullopt : ReadWhole(std::string_view(text).substr(0, x));
  const std::optional<int> h = x == std::string::npos ? std::nullopt : ReadWhole(std::string_view(text).substr(x + 1));
  if (!w || !h || *w <= 0 || *h <= 0 || *w > MAX_SIDE || *h > MAX_SIDE) {
    return "--size wants WIDTHxHEIGHT, each from 1 to " + std::to_string(MAX_SIDE) + ", not \"" + text + "\"";
  }
  width = *w;
  height = *h;
  return "";
}

bool ProgramOptions::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("Velmora, the quiz game of territorial conquest.", "velmora");
  app.set_version_flag("--version", "Velmora " + Version::Text());
  std::string params;
  std::vector<std::string> boot;
  std::vector<std::string> page;
  std::string size;
  app.add_option("--params", params, "The client params file to read")
      ->type_name("FILE")
      ->check(CLI::Validator(CLI::ExistingFile).description(""));
  app.add_option("--boot", boot, "A value of the boot record (repeatable); mobile=0 makes a local test run")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false);
  app.add_option("--page", page, "A page parameter (repeatable)")->type_name("KEY=VALUE")->allow_extra_args(false);
  app.add_option(
         "--size", size,
         "The window size (default " + std::to_string(DEFAULT_WIDTH) + "x" + std::to_string(DEFAULT_HEIGHT) + ")")
      ->type_name("WxH");
  app.add_flag("--software-gpu", softwaregpu, "Draw through the GPU even when its driver is a software renderer");
  app.add_option("--screenshot", screenshot, "Save a picture of the first screen to FILE and quit")->type_name("FILE");
  bool full = false, windowed = false;
  auto* full_option =
      app.add_flag("--fullscreen", full, "Start on the full screen, and keep that for the next start (F11 switches)");
  app.add_flag("--windowed", windowed, "Start in a window, and keep that for the next start")->excludes(full_option);
  app.add_flag("--trace", trace, "Write the game's debug traces to the terminal");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    exitcode = 0;
    return false;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << '\n';
    exitcode = 0;
    return false;
  } catch (const CLI::ParseError& error) {
    err << "velmora: " << error.what() << " (see --help)\n";
    exitcode = USAGE_ERROR;
    return false;
  }
  if (full || windowed) fullscreen = full;
  std::string problem = size.empty() ? "" : SetSize(size);
  for (const std::string& assignment : boot) {
    if (problem.empty()) problem = SetBootValue(assignment);
  }
  for (const std::string& assignment : page) {
    if (problem.empty()) problem = SetPageValue(assignment);
  }
  if (problem.empty() && !screenshot.empty() && std::max(width, height) > MAX_SCREENSHOT_SIDE) {
    problem = "--screenshot takes pictures of at most " + std::to_string(MAX_SCREENSHOT_SIDE) + " pixels a side, not " +
              std::to_string(width) + "x" + std::to_string(height);
  }
  if (!problem.empty()) {
    err << "velmora: " << problem << '\n';
    exitcode = USAGE_ERROR;
    return false;
  }
  // Absolute, so that the file stays the same whatever folder the program works in later.
  if (!params.empty()) {
    paramsfile = std::filesystem::absolute(params).lexically_normal().string();
    bootparams.Set("clientparams", paramsfile);
  }
  return true;
}

}  // namespace syscode
