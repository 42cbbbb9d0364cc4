#include "standin/LocalStandin.h"

#include <cstdio>
#include <map>
#include <vector>

#include "runtime/codec/PercentEncoding.h"
#include "standin/FaultPlan.h"
#include "standin/StandinCore.h"

namespace standin {

namespace {

constexpr int64_t LONG_POLL_MS = 25000;
constexpr int STATUS_OK = 200;
constexpr int STATUS_FAILED = 500;
constexpr int STATUS_FORBIDDEN = 403;
constexpr int STATUS_BAD_REQUEST = 400;
constexpr int STATUS_NOT_FOUND = 404;

// Gives the core its delays on the runtime's loop. The timer handles are kept here while their
// timers are active.
class LoopScheduler final : public Scheduler {
 public:
  explicit LoopScheduler(rt::Loop& loop) : loop_(loop) {}
  void After(int64_t delay_ms, std::function<void()> fn) override {
    // Handles of timers that are done are dropped at each new one, so the list does not grow with
    // every request.
    std::erase_if(timers_, [](const rt::Timer& t) { return !t.Active(); });
    timers_.push_back(loop_.After(delay_ms, std::move(fn)));
  }

 private:
  rt::Loop& loop_;
  std::vector<rt::Timer> timers_;
};

rt::HttpResponse Response(int status, std::string content_type, rt::Bytes body) {
  rt::HttpResponse response;
  response.status = status;
  if (!content_type.empty()) response.headers.push_back({"Content-Type", std::move(content_type)});
  response.body = std::move(body);
  return response;
}

// Splits "a=1&b&a=2" into a = "2" and b = "": a later value replaces an earlier one, and a name
// without "=" gets an empty value. A pair that does not decode is left out.
std::map<std::string, std::string> QueryOf(std::string_view text) {
  std::map<std::string, std::string> query;
  while (!text.empty()) {
    const size_t amp = text.find('&');
    // Without a further "&", `amp` is npos and substr takes all that is left.
    const std::string_view pair = text.substr(0, amp);
    const size_t eq = pair.find('=');
    auto name = rt::PercentEncoding::Decode(pair.substr(0, eq), true);
    auto value = rt::PercentEncoding::Decode(eq == std::string_view::npos ? "" : pair.substr(eq + 1), true);
    if (name && value) query[*name] = *value;
    text = amp == std::string_view::npos ? "" : text.substr(amp + 1);
  }
  return query;
}

}  // namespace

struct LocalStandin::Impl : std::enable_shared_from_this<Impl> {
  rt::LocalNetwork& network;
  rt::Loop& loop;
  std::filesystem::path dir;
  std::function<void(const std::string&)> log;
  // Initialised from `loop`, which therefore has to be declared before it.
  LoopScheduler scheduler{loop};
  // Declared after the scheduler it is opened with, so that it is destroyed first. Null until
  // Start has opened it.
  std::unique_ptr<StandinCore> core;
  // Shared by posts and sockets: RouteClosed gets nothing but the id, so two open routes must not
  // have the same one.
  uint64_t next_route = 1;

  Impl(rt::LocalNetwork& n, rt::Loop& l) : network(n), loop(l) {}
  void Http(std::string_view rest, bool secure, const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply);
  void Deliver(const WebAnswer& answer, const rt::LocalNetwork::Reply& reply);
  void Game(const std::map<std::string, std::string>& query, const rt::HttpRequest& request,
            const rt::LocalNetwork::Reply& reply);
  void Faults(const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply);
  rt::LocalNetwork::Peer Accept(const rt::LocalNetwork::Link& link);
};

void LocalStandin::Impl::Http(std::string_view rest, bool secure, const rt::HttpRequest& request,
                              const rt::LocalNetwork::Reply& reply) {
  const size_t mark = rest.find('?');
  const std::string path(rest.substr(0, mark));
  const auto query = QueryOf(mark == std::string_view::npos ? "" : rest.substr(mark + 1));
  const bool post = request.method == rt::HttpMethod::Post;
  // Taken before the HTTPS check below, so a game post is served over both schemes.
  if (path == "game" && post) return Game(query, request, reply);
  // The ranking queries go to the game server's address, by plain HTTP in a local test run: the
  // rankings window's as a post, the name wizard's short one as a plain request.
  const bool game_port = path == RANK_QUERY_PATH;
  if (!secure && !game_port) return reply(Response(STATUS_NOT_FOUND, "text/plain", rt::ToBytes("not found\n")));
  if (path == "standin/faults" && post) return Faults(request, reply);
  WebRequest web{post ? "POST" : "GET", path, query, rt::AsText(request.body)};
  WebAnswer answer = core->Web().Begin(web, core->Game().Faults());
  if (!answer.finish) return Deliver(answer, reply);
  // Costly work (a password hashed) is the server's own, which a real one does on its machine
  // while the client goes on: here it runs on a worker, and its answer comes at a later turn.
  auto begun = std::make_shared<WebAnswer>(std::move(answer));
  // Work still on the worker does not keep the Impl alive; if it has gone by then, no reply is
  // sent.
  std::weak_ptr<Impl> weak = weak_from_this();
  // The bool carries nothing. The worker leaves its result in `begun`, which the second function
  // reads on a later turn of the loop, so the core is not touched from the worker.
  loop.Offload<bool>(
      [begun] {
        if (begun->aside) begun->aside();
        return true;
      },
      [weak, web = std::move(web), begun, reply](bool) {
        if (auto self = weak.lock()) self->Deliver(self->core->Web().Finish(web, std::move(*begun)), reply);
      });
}

void LocalStandin::Impl::Deliver(const WebAnswer& answer, const rt::LocalNetwork::Reply& reply) {
  auto response = Response(answer.status, answer.content_type, rt::ToBytes(answer.body));
  // The delay is read when the answer is ready, so a plan changed during costly work already
  // counts for it.
  if (const int64_t delay = core->Game().Faults().web_delay_ms; delay > 0) {
    // The reply is copied into the timer, as the reference is good only during this call.
    scheduler.After(delay, [reply, response = std::move(response)] { reply(response); });
    return;
  }
  reply(std::move(response));
}

// Makes an answer route of a post. The game may answer it at once or hold it open; a frame, a
// failure and the time-out below all go through `once`.
void LocalStandin::Impl::Game(const std::map<std::string, std::string>& query, const rt::HttpRequest& request,
                              const rt::LocalNetwork::Reply& reply) {
  const uint64_t id = next_route++;
  auto answered = std::make_shared<bool>(false);
  auto once = [reply, answered](rt::HttpResponse response) {
    // The flag is shared by all copies of `once`, so the first answer goes out and later ones are
    // dropped.
    if (*answered) return;
    *answered = true;
    reply(std::move(response));
  };
  AnswerRoute route{
      AnswerRoute::Transport::HTTP, id,
      [once](rt::Bytes frame) { once(Response(STATUS_OK, "application/octet-stream", std::move(frame))); },
      [once] { once(Response(STATUS_FAILED, "", {})); }};
  std::weak_ptr<Impl> weak = weak_from_this();
  // Set before the request is handed over. If the game answers within ReceiveHttp, the timer later
  // finds `answered` true and does nothing.
  scheduler.After(LONG_POLL_MS, [weak, once, answered, id] {
    auto self = weak.lock();
    if (!self || *answered) return;
    // After 25 seconds the client gets an empty success instead of an error. The game is then told
    // that the route is closed, so that it does not keep news for a request already answered.
    once(Response(STATUS_OK, "application/octet-stream", {}));
    self->core->Game().RouteClosed(id);
  });
  core->Game().ReceiveHttp(query, request.body, route);
}

// Replaces the whole fault plan and answers with the plan now in force. A wrong token or an
// unreadable body leaves the old plan as it was.
void LocalStandin::Impl::Faults(const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply) {
  std::string token;
  for (const auto& [name, value] : request.headers)
    if (name == "X-Standin-Control") token = value;
  if (token != core->ControlToken()) return reply(Response(STATUS_FORBIDDEN, "", {}));
  std::string error;
  auto plan = FaultPlan::FromJson(rt::AsText(request.body), &error);
  if (!plan) return reply(Response(STATUS_BAD_REQUEST, "text/plain", rt::ToBytes(error)));
  core->Game().Faults() = *plan;
  reply(Response(STATUS_OK, "application/json", rt::ToBytes(plan->ToJson())));
}

rt::LocalNetwork::Peer LocalStandin::Impl::Accept(const rt::LocalNetwork::Link& link) {
  const uint64_t id = next_route++;
  std::weak_ptr<Impl> weak = weak_from_this();
  // `send` and `close` are copied out of the link, because the route outlives this call.
  AnswerRoute route{AnswerRoute::Transport::TCP, id, [send = link.send](rt::Bytes frame) { send(frame); },
                    [weak, close = link.close, id] {
                      close();
                      auto self = weak.lock();
                      if (!self) return;
                      // Told from a later turn, so that a handler that closes a connection is not re-entered.
                      self->loop.Post([weak, id] {
                        if (auto alive = weak.lock()) alive->core->Game().RouteClosed(id);
                      });
                    }};
  // The route is made known before the peer is returned, so the game knows the id when the first
  // bytes arrive.
  core->Game().SocketOpened(std::move(route));
  return rt::LocalNetwork::Peer{[weak, id](rt::ByteView bytes) {
                                  if (auto self = weak.lock()) self->core->Game().SocketData(id, bytes);
                                },
                                [weak, id] {
                                  if (auto self = weak.lock()) self->core->Game().RouteClosed(id);
                                }};
}

// Only stores what Start needs; nothing is opened or served yet. An empty `log` is replaced by one
// that writes to stderr, so the code can call it unchecked.
LocalStandin::LocalStandin(rt::LocalNetwork& network, rt::Loop& loop, std::filesystem::path state_dir,
                           std::function<void(const std::string&)> log)
    : impl_(std::make_shared<Impl>(network, loop)) {
  impl_->dir = std::move(state_dir);
  impl_->log = log ? std::move(log) : [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

LocalStandin::~LocalStandin() = default;

std::string LocalStandin::BaseAddress() { return "https://127.0.0.1:" + std::to_string(HTTPS_PORT) + "/"; }

// To be called only once Start has succeeded, since it dereferences the core without a check.
StandinCore& LocalStandin::Core() { return *impl_->core; }

bool LocalStandin::Start(std::string* error) {
  std::string ignored;
  // Lets the calls below write a reason even when the caller passed null.
  if (!error) error = &ignored;
  Impl& m = *impl_;
  // The matches' chance follows the loop's seed, the run's own, so that a run repeats its
  // matches too; a copy of the loop's source leaves the client's draws as they were.
  rt::Random chance = m.loop.GetRandom();
  // Setting the lowest bit keeps the seed from being 0.
  m.core = StandinCore::Open(m.dir, m.loop.GetClock(), m.scheduler, m.log, error, chance.NextU64() | 1);
  // On failure no handler has been registered on the network.
  if (!m.core || !m.core->Serve(HTTPS_PORT, SOCKET_PORT, error)) return false;
  std::weak_ptr<Impl> weak = impl_;
  // Local test runs post the game's requests by plain HTTP to the same port; the web back end
  // answers only by HTTPS.
  for (const bool secure : {true, false}) {
    const std::string prefix =
        std::string(secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(HTTPS_PORT) + "/";
    m.network.ServeHttp(prefix, [weak, secure, skip = prefix.size()](const rt::HttpRequest& request,
                                                                     const rt::LocalNetwork::Reply& reply) {
      if (auto self = weak.lock()) self->Http(std::string_view(request.url).substr(skip), secure, request, reply);
    });
  }
  m.network.ServeTcp("127.0.0.1", SOCKET_PORT, [weak](const rt::LocalNetwork::Link& link) {
    auto self = weak.lock();
    // After the Impl has gone, a new connection gets a peer that ignores its data and its closing.
    return self ? self->Accept(link) : rt::LocalNetwork::Peer{[](rt::ByteView) {}, [] {}};
  });
  return true;
}

}  // namespace standin
