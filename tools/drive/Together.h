// Several scripts played at once, each by a client process of its own (the driver again, with
// `--server`), against one stand-in program that they share: what two people do to each other
// (a mail and its answer, a friendly match) is played by two real clients. The stand-in starts
// on a fresh state folder, the clients once it listens; the run ends when every client has
// ended, or at the first that fails, whose partners are then stopped.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace drive {

class Together {
 public:
  struct Options {
    std::filesystem::path driver;   ///< this program
    std::filesystem::path standin;  ///< the stand-in program
    std::vector<std::string> scripts;
    /// Keeps the stand-in's state (`standin/`) and each client's home (`client-N/`) here; empty
    /// for a folder of the run that goes with it.
    std::string home;
    bool verbose = false;
    /// Options handed on to every client (`--screens`, `--path`, `--size`, `--seed`).
    std::vector<std::string> passed;
  };

  /// Plays the scripts; 0 when every one met all its steps. Each client's output follows, its
  /// lines headed by the script's name.
  static int Run(const Options& options, std::ostream& out);
};

}  // namespace drive
