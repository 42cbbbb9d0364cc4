// The component test program: the game's start-up up to the login, then the window that tries
// the editor components over it. The game itself never shows that window.
#include <cstdio>
#include <string>

#include "app/Program.h"
#include "syscode/windows/SelfShownWindows.h"

namespace {
constexpr const char* WINDOW = "comptest.MainWindow";
}

int main(int argc, char** argv) {
  return app::RunProgram(argc, argv, [] {
    std::string error;
    if (!syscode::SelfShownWindows::Show(WINDOW, &error)) std::fprintf(stderr, "velmora-comptest: %s\n", error.c_str());
  });
}
