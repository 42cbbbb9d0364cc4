#include "runtime/net/LocalNetwork.h"

#include <stdexcept>

namespace rt {

namespace {
LocalNetwork* current = nullptr;
}  // namespace

LocalNetwork::LocalNetwork() {
  if (current) throw std::logic_error("a second local network was created while one exists");
  current = this;
}

LocalNetwork::~LocalNetwork() { current = nullptr; }

LocalNetwork* LocalNetwork::Current() { return current; }

void LocalNetwork::ServeHttp(std::string prefix, HttpHandler handler) {
  http_.push_back({std::move(prefix), std::move(handler)});
}

void LocalNetwork::ServeTcp(std::string host, uint16_t port, Acceptor acceptor) {
  tcp_.push_back({std::move(host), port, std::move(acceptor)});
}

const LocalNetwork::HttpHandler* LocalNetwork::FindHttp(std::string_view url) const {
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
