/*
 * Keeps routes in the order they were registered and returns the first that fits an address, while
 * adding up the thread time spent in their handlers. Registration wraps each handler so that its
 * calls, and for TCP the callbacks of the peer it returns, add to one shared total. TcpSocket
 * looks up an acceptor when it connects and keeps a copy of it.
 */
#include "runtime/net/LocalNetwork.h"

#include <time.h>

#include <stdexcept>

namespace rt {

namespace {
LocalNetwork* current = nullptr;

int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/// Runs `fn` and adds the calling thread's processor time in it to `total`; a call inside
/// another one is counted once, by the outer.
template <class Fn>
void Counted(const std::shared_ptr<int64_t>& total, Fn&& fn) {
  static thread_local int depth = 0;
  const int64_t start = depth == 0 ? ThreadCpuNs() : 0;
  ++depth;
  // Leaving through a destructor restores the depth and books the time even when `fn` throws.
  struct Leave {
    const std::shared_ptr<int64_t>& total;
    int64_t start;
    ~Leave() {
      if (--depth == 0) *total += ThreadCpuNs() - start;
    }
  } leave{total, start};
  fn();
}

}  // namespace

LocalNetwork::LocalNetwork() {
  if (current) throw std::logic_error("a second local network was created while one exists");
  current = this;
}

// Needs no check of who is current: a second network's constructor throws, so its destructor never
// runs.
LocalNetwork::~LocalNetwork() { current = nullptr; }

LocalNetwork* LocalNetwork::Current() { return current; }

void LocalNetwork::ServeHttp(std::string prefix, HttpHandler handler) {
  HttpHandler counted = [total = served_ns_, handler = std::move(handler)](const HttpRequest& request, Reply reply) {
    Counted(total, [&] { handler(request, std::move(reply)); });
  };
  http_.push_back({std::move(prefix), std::move(counted)});
}

void LocalNetwork::ServeTcp(std::string host, uint16_t port, Acceptor acceptor) {
  Acceptor counted = [total = served_ns_, acceptor = std::move(acceptor)](Link link) {
    Peer peer;
    Counted(total, [&] { peer = acceptor(std::move(link)); });
    // An empty callback stays empty, since TcpSocket tests it before calling.
    if (peer.received) {
      peer.received = [total, received = std::move(peer.received)](ByteView bytes) {
        Counted(total, [&] { received(bytes); });
      };
    }
    if (peer.closed) {
      peer.closed = [total, closed = std::move(peer.closed)] { Counted(total, [&] { closed(); }); };
    }
    return peer;
  };
  tcp_.push_back({std::move(host), port, std::move(counted)});
}

const LocalNetwork::HttpHandler* LocalNetwork::FindHttp(std::string_view url) const {
  // A broad prefix registered before a narrower one hides it. The pointer holds until the next
  // `ServeHttp`, which may move the routes.
  for (const HttpRoute& route : http_) {
    if (url.starts_with(route.prefix)) return &route.handler;
  }
  return nullptr;
}

const LocalNetwork::Acceptor* LocalNetwork::FindTcp(std::string_view host, uint16_t port) const {
  for (const TcpRoute& route : tcp_) {
    if (route.host == host && route.port == port) return &route.acceptor;
  }
  return nullptr;
}

}  // namespace rt
