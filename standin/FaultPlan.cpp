/*
 * Turns a fault plan into JSON and back under one set of keys, so that the text from ToJson reads
 * back as the same plan. Reading yields a whole new plan or none, and errors come back as text
 * instead of an exception. A new field needs its line in both methods.
 */
#include "standin/FaultPlan.h"

#include <nlohmann/json.hpp>

namespace standin {

std::optional<FaultPlan> FaultPlan::FromJson(std::string_view text, std::string* error) {
  try {
    const auto j = nlohmann::json::parse(text);
    // Thrown as a library error so that the one catch below also covers a text such as "[]".
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the plan must be a record", nullptr);
    FaultPlan plan;
    // A missing key takes its default, so {} is a plan without faults and {"drop": 2} only loses
    // two answers. A value of the wrong type, such as "2" for a count, throws and refuses the
    // whole plan.
    plan.channels = j.value("channels", plan.channels);
    plan.drop = j.value("drop", 0);
    plan.duplicate = j.value("duplicate", 0);
    plan.split = j.value("split", 0);
    plan.garble = j.value("garble", 0);
    plan.close = j.value("close", 0);
    plan.delay_ms = j.value("delay_ms", int64_t(0));
    plan.freeze = j.value("freeze", false);
    // The default is -1 because 0 is itself a code that can be asked for.
    plan.result = j.value("result", -1);
    plan.result_command = j.value("result_command", "");
    plan.web_error = j.value("web_error", 0);
    plan.web_path = j.value("web_path", "");
    plan.web_delay_ms = j.value("web_delay_ms", int64_t(0));
    plan.weekly_players = j.value("weekly_players", 0);
    plan.questions_down = j.value("questions_down", false);
    plan.miniquiz_down = j.value("miniquiz_down", false);
    return plan;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string FaultPlan::ToJson() const {
  const nlohmann::json j = {{"channels", channels},
                            {"drop", drop},
                            {"duplicate", duplicate},
                            {"split", split},
                            {"garble", garble},
                            {"close", close},
                            {"delay_ms", delay_ms},
                            {"freeze", freeze},
                            {"result", result},
                            {"result_command", result_command},
                            {"web_error", web_error},
                            {"web_path", web_path},
                            {"web_delay_ms", web_delay_ms},
                            {"weekly_players", weekly_players},
                            {"questions_down", questions_down},

                            {"miniquiz_down", miniquiz_down}};
  return j.dump();
}

}  // namespace standin
