/*
 * Runs the game and web sides on one asio loop thread, with httplib worker threads in front of it
 * for HTTP. Socket bytes reach the game straight from loop handlers, while a web worker hands its
 * work to the loop with `OnLoop` or `asio::post` and blocks until the result is there. Game and
 * web state is therefore touched only from the loop once it runs, and the mutexes here guard just
 * the log, the waiters and each waiter's answer. `Start` opens the store and ports before it
 * launches any thread; `Stop` ends the web threads first, because their workers may still need the
 * loop.
 */
#include "standin/StandinServer.h"

#include <httplib.h>

#include <asio.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "runtime/device/AtomicFile.h"
#include "runtime/loop/Clock.h"
#include "standin/FaultPlan.h"
#include "standin/GameServer.h"
#include "standin/PortSplitter.h"
#include "standin/StandinControl.h"
#include "standin/StandinCore.h"

namespace standin {

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";
// After this wait a post to "/game" without an answer gets an empty body, not an error.
constexpr int64_t LONG_POLL_MS = 25000;
/// Held listens and frozen answers each keep a worker waiting.
constexpr size_t HTTPS_WORKERS = 64;
// The buffer is part of each `Connection`, so an open connection costs at least this much memory.
constexpr size_t READ_CHUNK = 64 * 1024;
constexpr size_t MAX_HTTP_BODY = 4 * 1024 * 1024;
constexpr const char* CONTROL_HEADER = "X-Standin-Control";

/// The answer of one HTTP post to "/game", which a worker thread waits for.
class Waiter {
 public:
  // The first completion wins and later ones are dropped, so ending the request after a frame has
  // arrived does not lose the frame. An empty optional means that the request ended without an
  // answer.
  void Complete(std::optional<rt::Bytes> frame) {
    std::lock_guard lock(mutex_);
    if (done_) return;
    done_ = true;
    frame_ = std::move(frame);
    ready_.notify_all();
  }
  /// True when an answer (or the end of the request) came within the time.
  bool Wait(int64_t ms) {
    // The predicate covers a completion that came before the wait began, as well as spurious
    // wakeups.
    std::unique_lock lock(mutex_);
    return ready_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; });
  }
  // Empty both after a timeout and after an end without an answer; the result of `Wait` tells the
  // two apart.
  std::optional<rt::Bytes> Frame() {
    std::lock_guard lock(mutex_);
    return frame_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  bool done_ = false;
  std::optional<rt::Bytes> frame_;
};

class AsioScheduler final : public Scheduler {
 public:
  explicit AsioScheduler(asio::io_context& io) : io_(io) {}
  void After(int64_t delay_ms, std::function<void()> fn) override {
    // The handler holds the timer's own pointer, which keeps it alive until it fires; a plain
    // local timer would be cancelled on leaving this method.
    auto timer = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(delay_ms));
    timer->async_wait([timer, fn = std::move(fn)](const asio::error_code& ec) {
      if (!ec) fn();
    });
  }

 private:
  asio::io_context& io_;
};

// State of one game socket, used by loop handlers without a lock. Each pending handler holds a
// shared pointer, so the socket and buffer outlive the removal from `connections`.
struct Connection {
  explicit Connection(asio::io_context& io) : socket(io) {}
  asio::ip::tcp::socket socket;
  uint64_t id = 0;
  std::array<uint8_t, READ_CHUNK> buffer{};
  // The front frame is the one being written and must stay in place until that write ends.
  std::deque<rt::Bytes> outgoing;
  bool closed = false;
};

// Time of day in UTC, without a date: 3723004 ms after midnight gives "01:02:03.004".
std::string TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = std::time_t(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms % 1000));
  return text;
}

}  // namespace

// Members are destroyed in reverse order, so `io` must stay above the scheduler, acceptor,
// connections and splitter that use it, and `core` below the clock and scheduler it is opened
// with.
struct StandinServer::Impl {
  std::filesystem::path dir;
  StandinServer::Log log;
  std::mutex log_mutex;
  rt::RealClock clock;
  asio::io_context io;
  // Keeps `io.run()` from returning while no handler is pending.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  AsioScheduler scheduler{io};
  std::unique_ptr<StandinCore> core;
  std::unique_ptr<StandinControl> control;
  // Borrowed from `core`; set in `Start` before the loop can run a handler that uses it.
  GameServer* game = nullptr;
  asio::ip::tcp::acceptor acceptor{io};
  std::map<uint64_t, std::shared_ptr<Connection>> connections;
  std::unique_ptr<httplib::SSLServer> https;
  std::unique_ptr<httplib::Server> http;
  PortSplitter splitter{io};
  std::thread io_thread;
  std::thread https_thread;
  std::thread http_thread;
  std::mutex waiters_mutex;
  // Posts now waiting for an answer, kept so that `Stop` can release them. Workers and `Stop` both
  // reach the map, hence the mutex.
  std::map<uint64_t, std::shared_ptr<Waiter>> waiters;
  // One sequence numbers sockets and HTTP posts alike, since `RouteClosed` gets only the number.
  // It is atomic because the loop and the workers both draw from it.
  std::atomic<uint64_t> next_route{1};
  std::atomic<bool> running{false};
  uint16_t socket_port = 0;
  uint16_t https_port = 0;
  bool social_guests = false;

  // Called from the loop and from workers. The callback runs under the lock, so it must not cause
  // another log line on the same thread.
  void Write(const std::string& line) {
    std::lock_guard lock(log_mutex);
    if (log) {
      log(line);
    } else {
      std::fprintf(stderr, "%s %s\n", TimeStamp().c_str(), line.c_str());
    }
  }

  bool OpenSocketPort(std::string* error);
  bool OpenHttps(std::string* error);
  /// The routes of a web side: the game on both, the web back end and the fault plan only on
  /// the secure one, so that no password or token travels in the clear.
  void Route(httplib::Server& server, bool secure);
  void Accept();
  void Read(const std::shared_ptr<Connection>& c);
  void Write(const std::shared_ptr<Connection>& c, rt::Bytes frame);
  void Close(const std::shared_ptr<Connection>& c);
  void ServeGame(const httplib::Request& req, httplib::Response& res);
  void ServeWeb(const httplib::Request& req, httplib::Response& res);
  void ServeFaults(const httplib::Request& req, httplib::Response& res);
  void ServeControl(const httplib::Request& req, httplib::Response& res);
  /// Tells the scenarios' driver where the control address is and what it asks for.
  bool WriteControlFile(std::string* error) const;
  void OnLoop(const std::function<void()>& fn);
};

// Port 0 lets the system pick a free port, which is read back after the bind. The accept queued
// here completes only once the loop thread runs.
bool StandinServer::Impl::OpenSocketPort(std::string* error) {
  asio::error_code ec;
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(LOOPBACK), 0);
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = std::string("cannot open the game socket port on ") + LOOPBACK + ": " + ec.message();
    return false;
  }
  socket_port = acceptor.local_endpoint().port();
  Accept();
  return true;
}

// Keeps one accept pending: its handler registers the connection, starts reading and then calls
// this again.
void StandinServer::Impl::Accept() {
  auto c = std::make_shared<Connection>(io);
  acceptor.async_accept(c->socket, [this, c](const asio::error_code& ec) {
    if (ec) return;  // the port has closed
    c->id = next_route++;
    // Sends small frames at once instead of holding them back to be merged.
    c->socket.set_option(asio::ip::tcp::no_delay(true));
    connections[c->id] = c;
    // The route is handed to the game, so it holds the connection weakly; once the connection is
    // gone, a late answer does nothing.
    std::weak_ptr<Connection> weak = c;
    AnswerRoute route{AnswerRoute::Transport::TCP, c->id,
                      [this, weak](rt::Bytes frame) {
                        if (auto alive = weak.lock()) Write(alive, std::move(frame));
                      },
                      [this, weak] {
                        if (auto alive = weak.lock()) Close(alive);
                      }};
    // The game must know the route before the first bytes arrive under its id. If it closes the
    // connection here, the read below fails and its handler stops at `closed`.
    game->SocketOpened(std::move(route));
    Read(c);
    Accept();
  });
}

void StandinServer::Impl::Read(const std::shared_ptr<Connection>& c) {
  c->socket.async_read_some(asio::buffer(c->buffer), [this, c](const asio::error_code& ec, size_t n) {
    if (c->closed) return;
    if (ec) {
      Close(c);
      return;
    }
    // The view points into the connection's buffer, which the next read overwrites, so it holds
    // these bytes only until then.
    game->SocketData(c->id, rt::ByteView(c->buffer.data(), n));
    // Handling the data may have closed the connection.
    if (!c->closed) Read(c);
  });
}

// Keeps a single write in flight, since overlapping writes on one socket could mix their bytes.
// With frames A and B sent in a row, A makes the queue one long and starts writing; B makes it two
// long and only waits. When A is done it is popped and B starts.
void StandinServer::Impl::Write(const std::shared_ptr<Connection>& c, rt::Bytes frame) {
  if (c->closed) return;
  c->outgoing.push_back(std::move(frame));
  if (c->outgoing.size() > 1) return;  // a write is under way
  // The lambda gets itself as an argument and a copy travels in each completion handler, because
  // the local `next` is gone by the time a write ends.
  auto next = [this, c](auto& self) -> void {
    asio::async_write(c->socket, asio::buffer(c->outgoing.front()),
                      [this, c, self](const asio::error_code& ec, size_t) mutable {
                        if (c->closed) return;
                        if (ec) {
                          Close(c);
                          return;
                        }
                        c->outgoing.pop_front();
                        if (!c->outgoing.empty()) self(self);
                      });
  };
  next(next);
}

// Setting `closed` first makes a second call harmless and lets handlers of the cancelled
// operations return at once.
void StandinServer::Impl::Close(const std::shared_ptr<Connection>& c) {
  if (c->closed) return;
  c->closed = true;
  asio::error_code ignored;
  c->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  c->socket.close(ignored);
  connections.erase(c->id);
  // Told from a later turn, so that a handler that closes a connection is not re-entered.
  asio::post(io, [this, id = c->id] { game->RouteClosed(id); });
}

// Runs `fn` on the loop and blocks until it is done, which is why callers may capture locals by
// reference. Never call it from the loop thread while the server runs: it would wait for itself.
void StandinServer::Impl::OnLoop(const std::function<void()>& fn) {
  // Before the start and after the stop no loop thread exists, so the caller's own thread does the
  // work.
  if (!running) {
    fn();
    return;
  }
  std::promise<void> done;
  asio::post(io, [&] {
    fn();
    done.set_value();
  });
  done.get_future().wait();
}

// Turns the game's later answer into a blocking reply: a waiter is registered, the request is
// posted to the loop, and this worker sleeps until a frame, an end or the timeout.
void StandinServer::Impl::ServeGame(const httplib::Request& req, httplib::Response& res) {
  std::map<std::string, std::string> query;
  for (const auto& [name, value] : req.params) query[name] = value;
  const uint64_t id = next_route++;
  auto waiter = std::make_shared<Waiter>();
  {
    std::lock_guard lock(waiters_mutex);
    waiters[id] = waiter;
  }
  AnswerRoute route{AnswerRoute::Transport::HTTP, id, [waiter](rt::Bytes frame) { waiter->Complete(std::move(frame)); },
                    [waiter] { waiter->Complete(std::nullopt); }};
  rt::Bytes body(req.body.begin(), req.body.end());
  // Posted without waiting, since the answer may come long after `ReceiveHttp` returns. The
  // captures are copies because this worker can time out and leave before the handler runs.
  asio::post(io, [this, query, body, route] { game->ReceiveHttp(query, body, route); });
  const bool answered = waiter->Wait(LONG_POLL_MS);
  {
    std::lock_guard lock(waiters_mutex);
    waiters.erase(id);
  }
  // After a timeout the game is told that the route is over.
  if (!answered) asio::post(io, [this, id] { game->RouteClosed(id); });
  auto frame = waiter->Frame();
  // An ended request gives 500, a timeout an empty body. A frame that slips in just after the
  // timeout is still sent.
  if (answered && !frame) {
    res.status = 500;
    return;
  }
  const rt::Bytes bytes = frame.value_or(rt::Bytes{});
  res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
}

// Serves a request in up to three steps: `Begin` on the loop, `aside` on this worker, `Finish` on
// the loop. Without `finish`, the answer of `Begin` is final. The leading slash is dropped, so
// "/a/b" becomes "a/b".
void StandinServer::Impl::ServeWeb(const httplib::Request& req, httplib::Response& res) {
  WebRequest request{req.method, req.path.substr(1), {}, req.body};
  for (const auto& [name, value] : req.params) request.query[name] = value;
  WebAnswer answer;
  OnLoop([&] { answer = core->Web().Begin(request, core->Game().Faults()); });
  if (answer.finish) {
    // Costly work (a password hashed) runs on this request's own thread, so that the event loop
    // goes on serving the other clients meanwhile.
    if (answer.aside) answer.aside();
    OnLoop([&] { answer = core->Web().Finish(request, std::move(answer)); });
  }
  res.status = answer.status;
  res.set_content(answer.body, answer.content_type.c_str());
}

void StandinServer::Impl::ServeFaults(const httplib::Request& req, httplib::Response& res) {
  if (req.get_header_value(CONTROL_HEADER) != core->ControlToken()) {
    res.status = 403;
    return;
  }
  std::string error;
  // Parsed on the worker; only a valid plan reaches the loop, where it replaces the running one
  // whole. A malformed body leaves the running plan as it was.
  auto plan = FaultPlan::FromJson(req.body, &error);
  if (!plan) {
    res.status = 400;
    res.set_content(error + "\n", "text/plain");
    return;
  }
  OnLoop([&] { game->Faults() = *plan; });
  Write("faults: plan set to " + plan->ToJson());
  res.set_content(plan->ToJson(), "application/json");
}

void StandinServer::Impl::ServeControl(const httplib::Request& req, httplib::Response& res) {
  if (req.get_header_value(CONTROL_HEADER) != core->ControlToken()) {
    res.status = 403;
    return;
  }
  // Exceptions are off, so malformed JSON becomes a discarded value. It still goes to `Handle`,
  // and the object check below keeps it out of the log.
  const auto request = nlohmann::json::parse(req.body, nullptr, false);
  nlohmann::json answer;
  OnLoop([&] { answer = control->Handle(request); });
  if (request.is_object() && request.contains("verb") && request["verb"].is_string())
    Write("control: " + request["verb"].get<std::string>() + (answer.value("ok", false) ? "" : " refused"));
  res.set_content(answer.dump(), "application/json");
}

// Needs `https_port`, so it must come after `OpenHttps`.
bool StandinServer::Impl::WriteControlFile(std::string* error) const {
  const std::string text =
      nlohmann::json{{"port", https_port}, {"path", "/standin/control"}, {"token", core->ControlToken()}}.dump();
  const auto file = dir / StandinCore::CONTROL_FILE;
  if (rt::AtomicFile::Write(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) return true;
  *error = file.string() + ": cannot write the control file";
  return false;
}

// httplib takes the first matching route in the order of registration, so the ".*" patterns must
// stay last or they would swallow the control routes.
void StandinServer::Impl::Route(httplib::Server& server, bool secure) {
  server.set_payload_max_length(MAX_HTTP_BODY);
  // httplib owns and deletes the pool. Each of the two servers makes its own, which gives 128
  // workers in all.
  server.new_task_queue = [] { return new httplib::ThreadPool(HTTPS_WORKERS); };
  server.Post("/game", [this](const httplib::Request& req, httplib::Response& res) { ServeGame(req, res); });
  auto web_handler = [this](const httplib::Request& req, httplib::Response& res) { ServeWeb(req, res); };
  // Registered ahead of the `secure` check, so this path is answered on both sides.
  server.Post("/" + std::string(RANK_QUERY_PATH), web_handler);
  server.Get("/" + std::string(RANK_QUERY_PATH), web_handler);
  if (!secure) return;
  server.Post("/standin/faults",
              [this](const httplib::Request& req, httplib::Response& res) { ServeFaults(req, res); });
  server.Post("/standin/control",
              [this](const httplib::Request& req, httplib::Response& res) { ServeControl(req, res); });
  server.Get(".*", web_handler);
  server.Post(".*", web_handler);
}

// Binds a secure and a plain server to ports of their own, then opens the splitter's port in front
// of them. `https_port` is the splitter's, the one clients are told.
bool StandinServer::Impl::OpenHttps(std::string* error) {
  const std::string cert_file = core->Keys().CertificateFile().string();
  const std::string key_file = core->Keys().CertificateKeyFile().string();
  https = std::make_unique<httplib::SSLServer>(cert_file.c_str(), key_file.c_str());
  if (!https->is_valid()) {
    *error = cert_file + ": the HTTPS side cannot use this certificate or its key";
    return false;
  }
  http = std::make_unique<httplib::Server>();
  Route(*https, true);
  Route(*http, false);
  // Binding is separate from listening, so the ports are known before any server thread exists.
  const int secure = https->bind_to_any_port(LOOPBACK);
  const int plain = http->bind_to_any_port(LOOPBACK);
  if (secure <= 0 || plain <= 0) {
    *error = std::string("cannot open the web ports on ") + LOOPBACK;
    return false;
  }
  https_port = splitter.Open(LOOPBACK, uint16_t(secure), uint16_t(plain), error);
  return https_port != 0;
}

StandinServer::StandinServer(std::filesystem::path state_dir, Log log) : impl_(std::make_unique<Impl>()) {
  impl_->dir = std::move(state_dir);
  impl_->log = std::move(log);
}

StandinServer::~StandinServer() { Stop(); }

void StandinServer::SetSocialGuests(bool on) { impl_->social_guests = on; }

// The order matters: the core supplies the certificate for `OpenHttps`, and `Serve` and the
// control file need the final ports. A failure returns before any thread starts, leaving `running`
// false.
bool StandinServer::Start(std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  Impl& m = *impl_;
  m.core = StandinCore::Open(
      m.dir, m.clock, m.scheduler, [&m](const std::string& line) { m.Write(line); }, error);
  if (!m.core) return false;
  m.game = &m.core->Game();
  m.control = std::make_unique<StandinControl>(*m.core, m.dir);
  if (!m.OpenSocketPort(error) || !m.OpenHttps(error) || !m.core->Serve(m.https_port, m.socket_port, error) ||
      !m.WriteControlFile(error))
    return false;
  // Copied only now because the core did not exist when `SetSocialGuests` was called.
  m.core->Web().Context().social_guests = m.social_guests;
  m.work.emplace(m.io.get_executor());
  // Set before the web threads start, so that their first request already goes through the loop.
  m.running = true;
  m.io_thread = std::thread([&m] { m.io.run(); });
  m.https_thread = std::thread([&m] { m.https->listen_after_bind(); });
  m.http_thread = std::thread([&m] { m.http->listen_after_bind(); });
  // A stop that came before the servers listen would be missed and leave them listening for
  // good, so the start ends only once both are up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((!m.https->is_running() || !m.http->is_running()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  m.Write("listening on " + std::string(LOOPBACK) + ":" + std::to_string(m.socket_port) +
          " (game socket) and https:// or http://" + LOOPBACK + ":" + std::to_string(m.https_port) +
          "/; client params in " + ParamsFile().string());
  return true;
}

// May be called again, or after a failed start: the null, `joinable` and `running` checks skip
// what is not there.
void StandinServer::Stop() {
  Impl& m = *impl_;
  if (m.https) m.https->stop();
  if (m.http) m.http->stop();
  {
    std::lock_guard lock(m.waiters_mutex);
    // Without this, the joins below could wait up to 25 seconds for held posts.
    for (auto& [id, waiter] : m.waiters) waiter->Complete(std::nullopt);
  }
  if (m.https_thread.joinable()) m.https_thread.join();
  if (m.http_thread.joinable()) m.http_thread.join();
  if (m.running) {
    // Sockets are closed on the loop, whose handlers use them too. The map is copied because
    // `Close` erases from it during the walk.
    m.OnLoop([&m] {
      asio::error_code ignored;
      m.acceptor.close(ignored);
      m.splitter.Close();
      const auto open = m.connections;
      for (const auto& [id, c] : open) m.Close(c);
    });
    // From here on `OnLoop` runs its work directly, as the loop is about to end.
    m.running = false;
    m.work.reset();
    m.io.stop();
    if (m.io_thread.joinable()) m.io_thread.join();
  }
  // Freed only after the joins, since the web threads run inside these objects.
  m.https.reset();
  m.http.reset();
}

uint16_t StandinServer::SocketPort() const { return impl_->socket_port; }
uint16_t StandinServer::HttpsPort() const { return impl_->https_port; }
std::filesystem::path StandinServer::ParamsFile() const { return impl_->dir / StandinCore::PARAMS_FILE; }
// Needs the core, so call it only after `Start` has succeeded.
std::string StandinServer::ControlToken() const { return impl_->core->ControlToken(); }

// Also needs an opened core, and must not be called from within `fn` or another loop handler, as
// `OnLoop` would wait for itself.
void StandinServer::Call(const std::function<void(GameServer&, WebQueries&)>& fn) {
  impl_->OnLoop([&] { fn(impl_->core->Game(), impl_->core->Web()); });
}

}  // namespace standin
