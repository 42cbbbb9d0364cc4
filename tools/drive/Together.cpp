#include "Together.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace drive {

namespace {

constexpr int FAILED = 1;
/// How long the stand-in may take to make its keys and listen.
constexpr auto STANDIN_START = std::chrono::seconds(60);
/// How long a stopped process may take to end before it is killed.
constexpr auto STOP_GRACE = std::chrono::seconds(5);

/// A child process whose standard output (and error) goes to a pipe or a file.
struct Child {
  pid_t pid = -1;
  int out = -1;  ///< the read end of its output pipe, or -1
  std::filesystem::path log;
  std::string name;
  // Stays -1 until the child is reaped; a death by signal is recorded as FAILED, so an ended child
  // is never negative.
  int status = -1;  ///< its exit status once it has ended
};

bool Spawn(Child& child, const std::vector<std::string>& args, bool pipe_out, std::string* error) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (pipe_out) {
    // Close-on-exec keeps the pipe's ends out of the clients started later; the copy that dup2
    // makes on standard output lacks the flag and so survives the exec.
    if (pipe2(fds, O_CLOEXEC) != 0) {
      *error = "cannot make a pipe";
      return false;
    }
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, child.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, child.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open above: both streams then share one file offset and do not overwrite
    // each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  const int result = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (pipe_out) {
    close(fds[1]);
    child.out = fds[0];
  }
  if (result != 0) {
    *error = "cannot start " + args[0];
    if (child.out >= 0) close(child.out);
    child.out = -1;
    child.pid = -1;
    return false;
  }
  return true;
}

/// Reads the stand-in's first line, "params FILE", within the time it has to start.
bool AwaitListening(Child& standin, std::string* error) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + STANDIN_START;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{standin.out, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char c = 0;
    // End of file or a read error gives up at once instead of using up the whole start time.
    if (read(standin.out, &c, 1) != 1) break;
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.starts_with("params ")) return true;
    line.clear();
  }
  *error = "the stand-in did not start; its log is " + standin.log.string();
  return false;
}

// Asks with SIGTERM, looks every 20 ms until the grace is over, then kills and reaps. Does nothing
// for a child that never started or whose status is known, so it may be called again.
void Stop(Child& child) {
  if (child.pid <= 0 || child.status >= 0) return;
  kill(child.pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + STOP_GRACE;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
      child.status = WIFEXITED(status) ? WEXITSTATUS(status) : FAILED;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child.pid, SIGKILL);
  waitpid(child.pid, &status, 0);
  child.status = FAILED;
}

/// The child's output, each line headed by its name: all of it, or only the driver's verdict.
void Relay(const Child& child, std::ostream& out, bool whole) {
  std::ifstream in(child.log);
  // For a script anne.drive, a log line "anne: done" passes the filter and comes out as "[anne]
  // anne: done".
  const std::string verdict = child.name + ": ";
  for (std::string line; std::getline(in, line);)
    if (whole || line.starts_with(verdict)) out << "[" << child.name << "] " << line << "\n";
}

std::filesystem::path FreshFolder() {
  std::random_device random;
  return std::filesystem::temp_directory_path() /
         ("velmora-together-" + std::to_string(getpid()) + "-" + std::to_string(random()));
}

}  // namespace

int Together::Run(const Options& options, std::ostream& out) {
  const bool keep = !options.home.empty();
  const std::filesystem::path folder = keep ? std::filesystem::path(options.home) : FreshFolder();
  std::error_code ignored;
  // The clients share one stand-in, and it must be new: a kept folder is emptied each run.
  std::filesystem::remove_all(folder, ignored);
  // Throws when the folder cannot be made, unlike its neighbours, whose errors are ignored.
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
  const auto state = folder / "standin";

  std::string error;
  Child standin{.log = folder / "standin.log", .name = "stand-in"};
  if (!Spawn(standin, {options.standin.string(), "--state", state.string()}, true, &error) ||
      !AwaitListening(standin, &error)) {
    out << "velmora-drive: " << error << "\n";
    Stop(standin);
    Relay(standin, out, true);
    return FAILED;
  }

  std::vector<Child> clients;
  for (size_t i = 0; i < options.scripts.size(); ++i) {
    const std::filesystem::path script = options.scripts[i];
    // The number keeps logs and homes apart when two scripts in different folders share a stem.
    Child client{.log = folder / ("client-" + std::to_string(i + 1) + ".log"), .name = script.stem().string()};
    std::vector<std::string> args = {options.driver.string(), "--server", state.string(), "--home",
                                     (folder / ("client-" + std::to_string(i + 1))).string()};
    args.insert(args.end(), options.passed.begin(), options.passed.end());
    if (options.verbose) args.push_back("-v");
    args.push_back(script.string());
    if (!Spawn(client, args, false, &error)) {
      out << "velmora-drive: " << error << "\n";
      break;
    }
    clients.push_back(std::move(client));
  }

  // A client that could not be started leaves the list shorter than the scripts, which fails the
  // run.
  int result = clients.size() == options.scripts.size() ? 0 : FAILED;
  size_t running = clients.size();
  while (running > 0) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;
    for (Child& client : clients) {
      if (client.pid != pid) continue;
      client.status = WIFEXITED(status) ? WEXITSTATUS(status) : FAILED;
      --running;
      // Only the first failure sets the result: if a client ends with 2, the run returns 2,
      // whatever its stopped partners end with.
      if (client.status != 0 && result == 0) {
        result = client.status;
        out << "velmora-drive: " << client.name << " failed\n";
        for (Child& other : clients) {
          if (other.status >= 0) continue;
          out << "velmora-drive: " << other.name << " stopped, since its partner failed\n";
          Stop(other);
          // `Stop` has already reaped this partner, so the outer wait will not report it; without
          // this the loop would count on a child that is gone.
          --running;
        }
      }
    }
  }
  for (Child& client : clients) Stop(client);
  Stop(standin);
  if (standin.out >= 0) close(standin.out);
  for (const Child& client : clients) Relay(client, out, client.status != 0 || options.verbose);
  if (result != 0 || options.verbose) Relay(standin, out, true);
  if (!keep) std::filesystem::remove_all(folder, ignored);
  return result;
}

}  // namespace drive
