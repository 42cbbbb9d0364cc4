/*
 * Checks a web address and hands it to an opener program started as a child process. Open first
 * collects children that have ended, then validates, spawns and remembers the new process id.
 * Nothing here waits for an opener to finish, so a running one stays in the list until a later
 * call finds it done.
 */
#include "runtime/device/BrowserLauncher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace rt {

namespace {

constexpr const char* OPENER_SETTING = "VELMORA_URL_OPENER";
constexpr const char* DESKTOP_OPENER = "xdg-open";

// Only `text` is lowered, so `prefix` has to be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return std::tolower(static_cast<unsigned char>(t)) == p;
         });
}

// The child starts with default signal handling and nothing blocked, as a program expects.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  SpawnAttributes() {
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Without these flags posix_spawn ignores the mask and the default set prepared above.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
};

}  // namespace

BrowserLauncher::BrowserLauncher(std::string program) : program_(std::move(program)) {}

// Does not block: openers still running are left to run on.
BrowserLauncher::~BrowserLauncher() { CollectFinished(); }

std::string BrowserLauncher::DefaultProgram() {
  const char* setting = std::getenv(OPENER_SETTING);
  // A setting that is present but empty counts as unset.
  return setting && *setting ? setting : DESKTOP_OPENER;
}

bool BrowserLauncher::IsWebAddress(std::string_view address) {
  if (address.size() > MAX_ADDRESS_BYTES) return false;
  std::string_view rest;
  if (StartsWithNoCase(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWithNoCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;  // no host
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 0x7f;
  });
}

std::optional<pid_t> BrowserLauncher::Open(std::string_view address) {
  CollectFinished();
  if (!IsWebAddress(address)) {
    std::fprintf(stderr, "device: refused to open an address that is not http or https\n");
    return std::nullopt;
  }
  // Copies, because argv needs writable, zero-terminated strings and a string_view promises
  // neither.
  std::string program = program_;
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  SpawnAttributes attributes;
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so the message is built from that and not from
  // errno.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, &attributes.attr, argv, environ);
  if (error != 0) {
    std::fprintf(stderr, "device: cannot start %s: %s\n", program.c_str(), std::strerror(error));
    return std::nullopt;
  }
  children_.push_back(pid);
  return pid;
}

void BrowserLauncher::CollectFinished() {
  // waitpid with WNOHANG gives 0 while the child runs. Its id (now collected) or -1 (nothing to
  // collect) drops the entry.
  std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace rt
