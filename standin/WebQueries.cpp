/*
 * Answers web queries by looking up the request's path in a table of handlers that the constructor
 * fills. Begin runs the handler; an answer that carries a finish step comes back incomplete, and
 * its aside must run before Finish makes the final answer, while Answer does the whole sequence in
 * one call. Both stages compare the count of failed writes before and after their work, so that a
 * change which was not stored is not reported as a success.
 */
#include "standin/WebQueries.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>

#include "standin/SocialPortraits.h"

namespace standin {

std::string WebContext::TokenOf(int64_t uid) const {
  return std::to_string(uid) + "-" + keys.Seal("stoc", std::to_string(uid));
}

std::optional<int64_t> WebContext::PlayerOfToken(const std::string& stoc) const {
  // The first dash ends the id, so a text such as "-5-abc" leaves an empty id part, in which
  // from_chars finds no number, and is refused.
  const size_t dash = stoc.find('-');
  if (dash == std::string::npos) return std::nullopt;
  int64_t uid = 0;
  auto [end, ec] = std::from_chars(stoc.data(), stoc.data() + dash, uid);
  if (ec != std::errc() || end != stoc.data() + dash) return std::nullopt;
  if (!keys.Verify("stoc", std::to_string(uid), std::string_view(stoc).substr(dash + 1))) return std::nullopt;
  if (!store.FindById(uid)) return std::nullopt;
  return uid;
}

std::string WebContext::SignOf(int64_t uid, const std::string& time, const std::string& guid) const {
  return keys.Seal("sign", std::to_string(uid) + "|" + time + "|" + guid);
}

WebQueries::WebQueries(WebContext context) : context_(std::move(context)) {
  AddMobilQueries(*this);
  AddNameQueries(*this);
  AddLanguageQueries(*this);
  AddCountryQueries(*this);
  AddFriendQueries(*this);
  AddProfileQueries(*this);
  AddExtDataQueries(*this);
  AddErrorReportQueries(*this);
  AddPaymentQueries(*this);
  AddNotificationQueries(*this);
  AddMiniQuizQueries(*this);
  AddProgressQueries(*this);
  AddRankQueries(*this);
  AddQuestionQueries(*this);
  SocialPortraits::AddQueries(*this);
}

WebAnswer WebQueries::Answer(const WebRequest& request, FaultPlan& faults) const {
  WebAnswer answer = Begin(request, faults);
  // Without a finish step the answer is complete and has already passed the filter in Begin; going
  // on to Finish would filter it twice.
  if (!answer.finish) return answer;
  if (answer.aside) answer.aside();
  return Finish(request, std::move(answer));
}

WebAnswer WebQueries::Finish(const WebRequest& request, WebAnswer begun) const {
  // Counted afresh, so that a write which failed for another request between Begin and Finish is
  // not charged to this one.
  const uint64_t failed_before = FailedWrites();
  WebAnswer answer = begun.finish ? begun.finish() : std::move(begun);
  answer.aside = nullptr;
  answer.finish = nullptr;
  RefuseUnwritten(request, failed_before, answer);
  if (filter_) filter_(request, answer);
  return answer;
}

uint64_t WebQueries::FailedWrites() const {
  uint64_t failed = context_.store.FailedWrites();
  for (const auto& count : watched_) failed += count();
  return failed;
}

void WebQueries::RefuseUnwritten(const WebRequest& request, uint64_t failed_before, WebAnswer& answer) const {
  if (FailedWrites() == failed_before || answer.status != 200) return;
  // A handler that saw its write fail and says so keeps its own reason.
  const nlohmann::json said = nlohmann::json::parse(answer.body, nullptr, false);
  // With status 200, an error of 3 stays as it is, while an error of 0, an object without that key
  // or a body that is not JSON gives way to the 500.
  if (said.is_object() && said.contains("error") && said["error"] != 0) return;
  context_.log("web: " + request.path + " answered with the error 500, since a store could not be written");
  answer = WebAnswer{500, "text/plain", "not written\n"};
}

WebAnswer WebQueries::Begin(const WebRequest& request, FaultPlan& faults) const {
  // An empty web_path matches every request. With web_error at 2, the next two matching requests
  // get the 500 before any handler runs, and the filter does not see them.
  if (faults.web_error > 0 && (faults.web_path.empty() || faults.web_path == request.path)) {
    --faults.web_error;
    context_.log("faults: " + request.path + " answered with the error 500");
    return WebAnswer{500, "text/plain", "fault plan\n"};
  }
  auto it = handlers_.find(request.path);
  if (it == handlers_.end()) return WebAnswer{404, "text/plain", "not found\n"};
  WebRequest seen = request;
  seen.faults = &faults;
  const uint64_t failed_before = FailedWrites();
  WebAnswer answer = it->second(seen);
  RefuseUnwritten(request, failed_before, answer);
  if (!answer.finish && filter_) filter_(request, answer);
  return answer;
}

WebAnswer JsonAnswer(int error, const std::string& errormsg, const std::string& data_json) {
  nlohmann::json j = {{"error", error}, {"errormsg", errormsg}};
  // Parsed so that the data nests as JSON rather than as a quoted string; a text that is not valid
  // JSON throws here.
  if (!data_json.empty()) j["data"] = nlohmann::json::parse(data_json);
  return WebAnswer{200, "application/json", j.dump()};
}

WebAnswer AfterDigests(std::vector<std::pair<std::string, std::string>> passwords_and_salts,
                       std::function<WebAnswer(const std::vector<std::string>&)> then) {
  // Shared by both closures: aside fills the list, perhaps on another thread, and finish reads it,
  // so finish must not run until aside has ended.
  auto digests = std::make_shared<std::vector<std::string>>();
  WebAnswer answer;
  answer.aside = [digests, passwords_and_salts = std::move(passwords_and_salts)] {
    for (const auto& [password, salt] : passwords_and_salts) digests->push_back(Store::Digest(password, salt));
  };
  answer.finish = [digests, then = std::move(then)] { return then(*digests); };
  return answer;
}

WebAnswer AfterDigest(std::string password, std::string salt, std::function<WebAnswer(const std::string&)> then) {
  return AfterDigests(
      {{std::move(password), std::move(salt)}},
      [then = std::move(then)](const std::vector<std::string>& digests) { return then(digests.at(0)); });
}

}  // namespace standin
