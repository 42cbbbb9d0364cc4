// velmora-avatar: draws an avatar definition string as the page's avatar picture. The page
// parameters come as --page KEY=VALUE; the program prints the call it would make of the page's
// picture function (the Base64 PNG text and the slot) and may write the picture as a PNG.
//
//   velmora-avatar --page rlpos=1 --page astrdef=2.030C0201040102.0A03050208 -o avatar.png
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "AvatarFactory.h"
#include "Main.h"
#include "Util.h"
#include "runtime/device/ProcessPaths.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"

namespace {

/// The default parts file, beside the program: the client's "avatars" module file.
constexpr const char* DEFAULT_PARTS = "modules/avatars.vmod";
/// Long enough for the parts file to load.
constexpr int64_t LOAD_MS = 1000;

rt::Value PageParams(const std::vector<std::string>& pairs) {
  rt::Value params = rt::Value::MakeRecord();
  for (const std::string& pair : pairs) {
    const auto equals = pair.find('=');
    if (equals == std::string::npos) throw std::runtime_error("--page " + pair + ": give KEY=VALUE");
    params.Set(pair.substr(0, equals), rt::Value(pair.substr(equals + 1)));
  }
  return params;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws an avatar definition string as the page's avatar picture."};
  std::vector<std::string> pairs;
  std::string out;
  double width = avatarpicture::Main::INITIAL_SIZE;
  app.add_option("--page", pairs, "a page parameter KEY=VALUE: rlpos, parts, size, astrdef");
  app.add_option("--width", width, "the width of the program's area")->check(CLI::Range(1.0, 2048.0));
  app.add_option("-o,--out", out, "write the picture shown (or handed to the page) as a PNG");
  CLI11_PARSE(app, argc, argv);
  try {
    rt::VirtualClock clock;
    rt::Loop loop{clock};
    avatarpicture::Util::console = [](const std::string& line) { std::cerr << line << "\n"; };
    avatarpicture::Util::bridge = [](const std::string& function, const rt::Value& args) {
      std::cout << function << "(\"" << args[0].Text("") << "\", " << args[1].Number() << ")\n";
      return rt::Value();
    };
    const auto folder = rt::ProcessPaths::ExecutableFolder();
    auto movie = std::make_shared<avatarpicture::Main>(PageParams(pairs), (folder / DEFAULT_PARTS).string());
    movie->Start(width);
    loop.RunUntil([] { return avatarpicture::AvatarFactory::Ready(); }, LOAD_MS);
    loop.RunFor(1);
    auto shown =
        movie->IMG->NumChildren() > 0 ? std::dynamic_pointer_cast<rt::Bitmap>(movie->IMG->ChildAt(0)) : nullptr;
    if (!shown) {
      std::cerr << "no picture: the parts file did not load or holds no avatar heads\n";
      return 1;
    }
    if (!out.empty()) {
      rt::BitmapData picture(static_cast<int>(movie->avatarsize), static_cast<int>(movie->avatarsize), true,
                             0xFFFFFFFF);
      picture.Draw(*movie->IMG);
      picture.SavePng(out);
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
