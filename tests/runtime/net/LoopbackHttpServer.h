// A loopback HTTP server for the tests, on a thread of its own. Its routes cover what the
// client must handle: plain answers, echoes, error statuses, large bodies, redirects, and an
// answer that waits until the test releases it.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace rt {

class LoopbackHttpServer {
 public:
  static constexpr size_t BIG_SIZE = 3 * 1024 * 1024;

  /// Serves on `server` when one is given (a secure server, say), else on a plain one.
  explicit LoopbackHttpServer(httplib::Server* server = nullptr, std::string scheme = "http")
      : server_(server ? server : &own_), scheme_(std::move(scheme)) {
    Route();
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();  // stopping earlier would be lost
  }
  ~LoopbackHttpServer() {
    Release();
    server_->stop();
    thread_.join();
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path; }
  /// Lets every waiting answer go.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    wake_.notify_all();
  }

  std::atomic<int> waiting{0};

 private:
  void Route() {
    server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Greeting", "bonjour");
      res.set_content("hello", "text/plain");
    });
    server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Extra") + "|" + req.body,
                      "text/plain");
    });
    server_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
      std::string body(BIG_SIZE, 'x');
      for (size_t i = 0; i < body.size(); i += 997) body[i] = static_cast<char>('a' + i % 26);
      res.set_content(body, "application/octet-stream");
    });
    server_->Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_->Get("/wait", [this](const httplib::Request&, httplib::Response& res) {
      ++waiting;
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
  }

  httplib::Server own_;
  httplib::Server* server_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;
};

}  // namespace rt
