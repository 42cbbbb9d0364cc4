// velmora-avatar-sheet: the avatars' contact sheet, drawn by the real avatar builder from the
// module files of a build.
//
//   velmora-avatar-sheet build/release/modules -o build/screens/sheet-avatars.png
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "AvatarSheet.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/util/Util.h"

namespace {

/// The modules whose art the sheet shows, used ones first.
constexpr std::array<const char*, 3> MODULES = {"uibase", "avatars", "avatarframe"};

void LoadModules(rt::Library& library, const std::filesystem::path& folder) {
  for (const char* module : MODULES) {
    library.LoadFile((folder / (std::string(module) + ".vmod")).string(), module);
    std::shared_ptr<rt::Clip> root = library.CreateRoot(module);
    syscode::Modules::SetModuleSwf(module, root ? root : std::make_shared<rt::Clip>());
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws random avatars with the avatar builder into one contact sheet."};
  std::string modules, out;
  uint64_t seed = 5;
  int count = 48;
  app.add_option("modules", modules, "the folder of the build's module files")->required();
  app.add_option("-o,--out", out, "the PNG to write")->required();
  app.add_option("--seed", seed, "the seed of the random avatars");
  app.add_option("--count", count, "how many random avatars")->check(CLI::Range(1, 200));
  int parts = 0;
  app.add_option("--parts", parts, "instead, every choice of the editor for this sex (1 or 2)")
      ->check(CLI::Range(1, 2));
  CLI11_PARSE(app, argc, argv);
  try {
    rt::VirtualClock clock;
    rt::Loop loop{clock};
    loop.GetRandom().Seed(seed);
    rt::Library library;
    LoadModules(library, modules);
    syscode::ClassSpace::Install(&library, nullptr);
    syscode::RegisterAvatarClasses();
    syscode::AvatarFactory::Init();
    if (!syscode::AvatarFactory::Ready()) {
      // Without heads every avatar is refused with a line of its own: one warning says it all.
      std::cerr << modules << "/avatars.vmod: no avatars.AVATARHEAD yet; the sheet stays blank\n";
      syscode::Util::SetDebugConsole([](const std::string&) {});
    }
    sheets::AvatarSheet sheet;
    (parts ? sheet.DrawParts(parts) : sheet.Draw(count))->SavePng(out);
    syscode::AvatarFactory::Reset();
    syscode::ClassSpace::Install(nullptr, nullptr);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
