/*
 * Runs many HTTP requests on one thread through a curl multi handle that the loop polls. Send puts
 * an HttpCall into `calls_`, and being in that list is what makes a request live. Poll lets curl
 * fill the call's response, Complete turns curl's result into an HttpError, and Finish takes the
 * call off the list before `done` runs. Requests with a local handler skip curl but share the
 * list, the time-out and Finish. Callbacks may cancel requests or destroy the client, so the
 * methods run from the loop hold shared pointers while they call out.
 */
#include "runtime/net/HttpClient.h"

#include "runtime/net/LocalNetwork.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace rt {

namespace {

constexpr long MAX_REDIRECTS = 5;
constexpr const char* PROTOCOLS = "http,https";
/// How long the loop may sleep while requests run, so that answers are picked up soon.
constexpr int64_t ACTIVE_SLEEP_MS = 2;
constexpr int64_t IDLE_SLEEP_MS = 1000;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The curl results that Complete reports as Security. Others, such as a refused connection, become
// Io.
bool IsSecurityFailure(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED: return true;
    default: return false;
  }
}

/// A line break in a header would let a caller's text add headers of its own.
bool HeadersAreClean(const HttpRequest& r) {
  for (const auto& [name, value] : r.headers) {
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) return false;
  }
  return !HasLineBreak(r.content_type);
}

/// Adds the extra trusted authorities to the handshake's store, beside the system's.
CURLcode AddExtraAuthorities(CURL*, void* ssl_context, void* path) {
  // The store still belongs to the SSL context and must not be freed here. When the file does not
  // load, the returned code ends the handshake, and IsSecurityFailure lists it, so the caller sees
  // a Security error.
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_context));
  if (X509_STORE_load_file(store, static_cast<const std::string*>(path)->c_str()) != 1) {
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

}  // namespace

/// One request in flight. Lives in a shared_ptr so that timers and handles can tell whether it
/// is still running.
struct HttpCall {
  HttpRequest request;
  HttpClient::Done done;
  HttpClient::Progress progress;
  std::shared_ptr<Transfer::State> handle;
  // Null for a request that a local handler answers, so each use outside the curl path tests it
  // first.
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  // This call's own copy: curl holds a pointer to it, and SetExtraCaFile may change the client's
  // string while the request runs.
  std::string ca_file;
  HttpResponse response;
  // Set by OnBody, because curl itself reports only a failed write; Complete tests it before the
  // curl code.
  bool too_large = false;
  // The byte count last given to `progress`. It starts at -1 so that a count of 0 is reported once
  // too.
  int64_t reported = -1;
  Timer timeout;
  char error_buffer[CURL_ERROR_SIZE] = {};

  ~HttpCall() {
    // The easy handle goes first, since it still points at the header list. By now it must have
    // left the multi handle, which Remove and the Impl's destructor see to.
    if (easy) curl_easy_cleanup(easy);
    if (header_list) curl_slist_free_all(header_list);
  }

  static size_t OnBody(char* data, size_t, size_t size, void* self);
  static size_t OnHeader(char* data, size_t, size_t size, void* self);
};

size_t HttpCall::OnBody(char* data, size_t, size_t size, void* self) {
  auto* call = static_cast<HttpCall*>(self);
  // The body never exceeds the cap, so the subtraction cannot wrap. With a cap of 100 and 90 bytes
  // held, a piece of 10 fits and one of 11 is refused whole.
  if (size > call->request.max_response_bytes - call->response.body.size()) {
    call->too_large = true;
    return 0;  // makes the transfer fail
  }
  call->response.body.insert(call->response.body.end(), data, data + size);
  return size;
}

size_t HttpCall::OnHeader(char* data, size_t, size_t size, void* self) {
  auto* call = static_cast<HttpCall*>(self);
  std::string_view line(data, size);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    call->response.headers.clear();  // a new answer after a redirect or a 100 Continue
    return size;
  }
  const size_t colon = line.find(':');
  // The blank line that ends the headers comes this way. It still has to return the full size,
  // because curl takes any other number as a failure and aborts the transfer.
  if (colon == std::string_view::npos) return size;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  // Repeated names stay as separate entries in the order they came.
  call->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  return size;
}

class HttpClient::Impl : public LoopSource, public std::enable_shared_from_this<Impl> {
 public:
  explicit Impl(Loop& loop);
  ~Impl() override;

  void Poll() override;
  int64_t MaxSleepMs() const override { return calls_.empty() ? IDLE_SLEEP_MS : ACTIVE_SLEEP_MS; }

  Transfer Send(HttpRequest request, Done done, Progress progress);
  bool Configure(HttpCall& call);
  void Remove(const std::shared_ptr<HttpCall>& call);
  void Finish(const std::shared_ptr<HttpCall>& call);
  void TimeOut(const std::weak_ptr<HttpCall>& weak);
  void ReportProgress();
  void AskLocally(const std::shared_ptr<HttpCall>& call, LocalNetwork::HttpHandler handler);
  void AnswerLocally(const std::shared_ptr<HttpCall>& call, HttpResponse response);
  void Complete(CURL* easy, CURLcode code);

  Loop& loop_;
  CURLM* multi_;
  std::vector<std::shared_ptr<HttpCall>> calls_;
  std::string ca_file_;
};

HttpClient::Impl::Impl(Loop& loop) : loop_(loop) {
  // curl's global set-up is shared by the whole process, so it runs once however many clients are
  // made.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("the HTTP client could not start");
}

HttpClient::Impl::~Impl() {
  // Easy handles must leave the multi handle before either is cleaned up. Clearing the list
  // afterwards drops its hold on the calls, whose destructor frees the easy handles.
  for (auto& call : calls_) {
    if (call->easy) curl_multi_remove_handle(multi_, call->easy);
  }
  calls_.clear();
  curl_multi_cleanup(multi_);
}

// curl keeps plain pointers to the header list, the POST body, the error buffer and `call` itself,
// so the call must stay in place, with its request unchanged, until its handle leaves the multi
// handle.
bool HttpClient::Impl::Configure(HttpCall& call) {
  CURL* e = call.easy;
  const HttpRequest& r = call.request;
  for (const auto& [name, value] : r.headers) {
    call.header_list = curl_slist_append(call.header_list, (name + ": " + value).c_str());
  }
  if (!r.content_type.empty()) {
    call.header_list = curl_slist_append(call.header_list, ("Content-Type: " + r.content_type).c_str());
  }
  // A header name with nothing after the colon tells curl to leave out the one it would add
  // itself.
  call.header_list = curl_slist_append(call.header_list, "Expect:");  // no 100-continue round trip
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, PROTOCOLS);
  // Redirects get the same limit as the first address, so a server cannot send the client on to a
  // file: address.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, PROTOCOLS);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // The first option checks the certificate's chain, the second that the certificate names the
  // host asked for. Each is needed besides the other.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!call.ca_file.empty()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, AddExtraAuthorities);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &call.ca_file);
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, call.header_list);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, HttpCall::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &call);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, HttpCall::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &call);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, call.error_buffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &call);
  if (r.method == HttpMethod::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // With an explicit size, a body that holds zero bytes is sent whole instead of ending at the
    // first one.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    // curl does not copy this data. An empty vector may give a null pointer, which would make curl
    // ask a read callback for the body, so another pointer stands in.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.empty() ? "" : reinterpret_cast<const char*>(r.body.data()));
  }
  return true;
}

Transfer HttpClient::Impl::Send(HttpRequest request, Done done, Progress progress) {
  auto call = std::make_shared<HttpCall>();
  call->request = std::move(request);
  call->done = std::move(done);
  call->progress = std::move(progress);
  call->ca_file = ca_file_;
  call->handle = std::make_shared<Transfer::State>();
  Transfer transfer(call->handle);
  const std::string& url = call->request.url;
  const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
  LocalNetwork* local = LocalNetwork::Current();
  const LocalNetwork::HttpHandler* handler = web && local ? local->FindHttp(url) : nullptr;
  // Header checks apply to locally answered requests as well; only the curl set-up below is
  // skipped for them.
  bool started = web && HeadersAreClean(call->request);
  if (started && !handler) {
    call->easy = curl_easy_init();
    started = call->easy && Configure(*call) && curl_multi_add_handle(multi_, call->easy) == CURLM_OK;
  }
  // The call has not entered `calls_`, so no timer or cancel function exists yet, and its
  // destructor frees whatever curl objects were made.
  if (!started) {
    call->response.error = HttpError::Start;
    call->response.error_text = web ? "the request could not be started" : "not an http or https address: " + url;
    call->handle->finished = true;
    if (call->done) call->done(call->response);
    return transfer;
  }
  calls_.push_back(call);
  // The call holds the handle and the handle holds `cancel`, so a strong pointer in that function
  // would close a cycle and keep all of them alive.
  std::weak_ptr<HttpCall> weak = call;
  std::weak_ptr<Impl> self = weak_from_this();
  call->handle->cancel = [self, weak] {
    auto impl = self.lock();
    auto c = weak.lock();
    if (impl && c) impl->Remove(c);
  };
  if (call->request.timeout_ms > 0) {
    call->timeout =
        loop_.After(call->request.timeout_ms, Bind(std::weak_ptr<void>(self), [this, weak] { TimeOut(weak); }));
  }
  // The handler is passed by value, so the later turn works on a copy and not through the pointer
  // that FindHttp gave.
  if (handler) AskLocally(call, *handler);
  return transfer;
}

void HttpClient::Impl::AskLocally(const std::shared_ptr<HttpCall>& call, LocalNetwork::HttpHandler handler) {
  std::weak_ptr<Impl> self = weak_from_this();
  std::weak_ptr<HttpCall> weak = call;
  // The server may reply at any later time. The weak pointers let a reply to a request that has
  // gone fall away, and posting keeps the answer out of the server's own call.
  LocalNetwork::Reply reply = [this, self, weak](HttpResponse response) {
    loop_.Post(Bind(std::weak_ptr<void>(self), [this, weak, response = std::move(response)]() mutable {
      if (auto c = weak.lock()) AnswerLocally(c, std::move(response));
    }));
  };
  // The server hears the request from a later turn, as it would over the network.
  loop_.Post(Bind(std::weak_ptr<void>(self), [this, weak, handler = std::move(handler), reply] {
    auto c = weak.lock();
    if (c && std::find(calls_.begin(), calls_.end(), c) != calls_.end()) handler(c->request, reply);
  }));
}

void HttpClient::Impl::AnswerLocally(const std::shared_ptr<HttpCall>& call, HttpResponse response) {
  // This also drops a second reply to the same request, since the first one took the call off the
  // list.
  if (std::find(calls_.begin(), calls_.end(), call) == calls_.end()) return;  // cancelled or timed out
  auto pin = shared_from_this();
  call->response = std::move(response);
  // The same cap that OnBody enforces for curl. The status and headers of the refused answer are
  // kept.
  if (call->response.body.size() > call->request.max_response_bytes) {
    call->response.error = HttpError::TooLarge;
    call->response.error_text =
        "the answer is larger than " + std::to_string(call->request.max_response_bytes) + " bytes";
    call->response.body.clear();
  }
  if (call->progress && call->response.Answered()) {
    const uint64_t size = call->response.body.size();
    loop_.Protect([&] { call->progress(size, size); });
  }
  Finish(call);
}

void HttpClient::Impl::Remove(const std::shared_ptr<HttpCall>& call) {
  // `call` must not refer to an element of `calls_`: the erase below would change it under the
  // caller, and Finish goes on using it. A call that is no longer listed is left alone, so
  // removing twice does no harm.
  auto it = std::find(calls_.begin(), calls_.end(), call);
  if (it == calls_.end()) return;
  if (call->easy) curl_multi_remove_handle(multi_, call->easy);
  call->timeout.Cancel();
  calls_.erase(it);
}

void HttpClient::Impl::Finish(const std::shared_ptr<HttpCall>& call) {
  Remove(call);
  if (call->handle->finished) return;  // cancelled meanwhile
  // Marked finished, with `cancel` dropped, before `done` runs, so that the callback meets a
  // request that is already over and cannot be called a second time.
  call->handle->finished = true;
  call->handle->cancel = nullptr;
  if (call->done) loop_.Protect([&] { call->done(call->response); });
}

void HttpClient::Impl::TimeOut(const std::weak_ptr<HttpCall>& weak) {
  auto call = weak.lock();
  if (!call) return;
  auto pin = shared_from_this();
  call->response.error = HttpError::Timeout;
  call->response.error_text = "no answer within " + std::to_string(call->request.timeout_ms) + " ms";
  // Part of the body may have arrived by now; a timed-out request hands none of it on.
  call->response.body.clear();
  Finish(call);
}

void HttpClient::Impl::Poll() {
  if (calls_.empty()) return;
  auto pin = shared_from_this();
  int running = 0;
  curl_multi_perform(multi_, &running);
  // Comes before the completions, so a listener hears of the last bytes before `done`.
  ReportProgress();
  std::vector<std::pair<CURL*, CURLcode>> ended;
  int left = 0;
  // All results are copied out first: a message from curl does not outlive the removal of its
  // handle, and Complete removes handles.
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg == CURLMSG_DONE) ended.emplace_back(message->easy_handle, message->data.result);
  }
  for (const auto& [easy, code] : ended) Complete(easy, code);
}

void HttpClient::Impl::ReportProgress() {
  // A listener may cancel requests: walk a copy and skip those that have gone.
  for (const auto& call : std::vector<std::shared_ptr<HttpCall>>(calls_)) {
    // Calls without an easy handle are local ones, whose single progress report comes from
    // AnswerLocally.
    if (call->handle->finished || !call->progress || !call->easy) continue;
    curl_off_t loaded = 0, total = -1;
    curl_easy_getinfo(call->easy, CURLINFO_SIZE_DOWNLOAD_T, &loaded);
    curl_easy_getinfo(call->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    if (loaded == call->reported) continue;
    call->reported = loaded;
    // curl gives -1 for an unknown length, which listeners see as 0.
    const uint64_t whole = total > 0 ? static_cast<uint64_t>(total) : 0;
    loop_.Protect([&] { call->progress(static_cast<uint64_t>(loaded), whole); });
  }
}

void HttpClient::Impl::Complete(CURL* easy, CURLcode code) {
  auto it = std::find_if(calls_.begin(), calls_.end(), [easy](const auto& c) { return c->easy == easy; });
  // The callback of a request that ended in the same poll may have cancelled this one.
  if (it == calls_.end()) return;
  // A copy, because Finish erases the list entry and needs the call afterwards.
  std::shared_ptr<HttpCall> call = *it;
  HttpResponse& response = call->response;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // An HTTP status such as 404 is no failure to curl: the code is CURLE_OK and the response counts
  // as answered, with its body kept.
  if (code != CURLE_OK) {
    response.error = call->too_large           ? HttpError::TooLarge
                     : IsSecurityFailure(code) ? HttpError::Security
                                               : HttpError::Io;
    // curl's detailed message is preferred; its buffer may be empty, and then the general text for
    // the code is used.
    response.error_text =
        call->too_large ? "the answer is larger than " + std::to_string(call->request.max_response_bytes) + " bytes"
        : call->error_buffer[0] ? call->error_buffer
                                : curl_easy_strerror(code);
    response.body.clear();
  }
  Finish(call);
}

// The loop gets a bare pointer, so the destructor has to take the source out again.
HttpClient::HttpClient(Loop& loop) : impl_(std::make_shared<Impl>(loop)) { loop.AddSource(impl_.get()); }

HttpClient::~HttpClient() {
  impl_->loop_.RemoveSource(impl_.get());
  // A Poll further up the stack may keep the Impl alive past this point. The flags stop it from
  // calling any more callbacks.
  for (auto& call : impl_->calls_) call->handle->finished = true;
}

void HttpClient::SetExtraCaFile(std::string path) { impl_->ca_file_ = std::move(path); }

Transfer HttpClient::Send(HttpRequest request, Done done, Progress progress) {
  return impl_->Send(std::move(request), std::move(done), std::move(progress));
}

size_t HttpClient::Running() const { return impl_->calls_.size(); }

}  // namespace rt
