// What the game's programs do from the command line to the end: read the options and the client
// params file, make sure they are the only copy on the user's folders, open the window and the
// sound output, run the client on them until it quits, and take the picture that
// `--screenshot` asks for. The game and the component test program differ only in what they do
// once the start-up has reached the login.
#pragma once

#include <functional>

namespace app {

/// Runs a program of the game; `started`, where given, is called once when the start-up has
/// reached the login. Returns the process's exit code.
int RunProgram(int argc, char** argv, const std::function<void()>& started = {});

}  // namespace app
