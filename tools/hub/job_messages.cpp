/*
 * Turns jobs into JSON and back for both sides of a worker. run_request or prove_request builds
 * the request, request_limits and run_job read it in turn, and run_answer or prove_answer reads
 * what run_job returned. The key names are the only link between a writer and its reader, so they
 * must change in pairs.
 */
#include "job_messages.h"

using nlohmann::json;

namespace {

// A missing key or a value of another type reads as empty here, and as 0 or false in the two
// functions below, where a bare get on the wrong type would throw.
std::string text_of(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t number_of(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

bool flag_of(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

json with_limits(json request, const JobLimits& limits) {
    request["cpu_seconds"] = limits.cpu_seconds;
    request["memory_mb"] = limits.memory_mb;
    return request;
}

json medals_json(const Medals& m) {
    return {{"gold", m.gold}, {"silver", m.silver}, {"bronze", m.bronze}, {"solver", m.solver}};
}

} // namespace

json run_request(const RunCheck& run, const JobLimits& limits) {
    return with_limits({{"job", "run"},
                        {"stage", stage_ref_name(run.stage)},
                        {"stage_text", run.stage_text},
                        {"keys", run.keys}},
                       limits);
}

json prove_request(const std::string& text, const ProvingBudget& budget, const JobLimits& limits) {
    return with_limits(
        {{"job", "prove"}, {"text", text}, {"seconds", budget.seconds}, {"states", budget.states}},
        limits);
}

// Limits absent from the request become 0, not the defaults of JobLimits.
JobLimits request_limits(const json& request) {
    JobLimits limits;
    limits.cpu_seconds = (int)number_of(request, "cpu_seconds");
    limits.memory_mb = (int)number_of(request, "memory_mb");
    return limits;
}

json run_job(const json& request) {
    // Any other job name is taken as a run.
    if (text_of(request, "job") == "prove") {
        ProvingBudget budget;
        // number_of takes only integers and would read 120.5 as 0, so any number is accepted here;
        // without one the budget keeps its own default.
        const auto seconds = request.find("seconds");
        if (seconds != request.end() && seconds->is_number())
            budget.seconds = seconds->get<double>();
        budget.states = (uint64_t)number_of(request, "states");
        const StageProven p = prove_hub_stage(text_of(request, "text"), budget);
        return {{"proven", p.proven},
                {"reason", p.reason},
                {"proof", p.proof},
                {"time_limit", p.time_limit},
                {"medals", medals_json(p.medals)},
                {"tightest_ms", p.tightest_ms}};
    }
    RunCheck run;
    parse_stage_ref(text_of(request, "stage"), &run.stage);
    run.stage_text = text_of(request, "stage_text");
    run.keys = text_of(request, "keys");
    const RunMeasure m = check_run(run);
    return {{"accepted", m.accepted}, {"ticks", m.ticks}, {"reason", m.reason}};
}

RunMeasure run_answer(const json& answer) {
    RunMeasure m;
    m.accepted = flag_of(answer, "accepted");
    m.ticks = (uint64_t)number_of(answer, "ticks");
    m.reason = text_of(answer, "reason");
    return m;
}

// A died answer can be read here too, as not proven and with no reason, so answer_signal must be
// asked first.
StageProven prove_answer(const json& answer) {
    StageProven p;
    p.proven = flag_of(answer, "proven");
    p.reason = text_of(answer, "reason");
    p.proof = text_of(answer, "proof");
    p.time_limit = (int)number_of(answer, "time_limit");
    p.tightest_ms = (uint32_t)number_of(answer, "tightest_ms");
    // Medals that are missing or are no object leave p.medals as StageProven sets them.
    const auto medals = answer.find("medals");
    if (medals != answer.end() && medals->is_object()) {
        p.medals.gold = (uint64_t)number_of(*medals, "gold");
        p.medals.silver = (uint64_t)number_of(*medals, "silver");
        p.medals.bronze = (uint64_t)number_of(*medals, "bronze");
        p.medals.solver = (uint64_t)number_of(*medals, "solver");
    }
    return p;
}

json died_answer(int signal) {
    return {{"died", signal}};
}

// Signals are numbered from 1, so the 0 read from a finished job's answer, which has no "died"
// key, cannot be mistaken for one.
int answer_signal(const json& answer) {
    return (int)number_of(answer, "died");
}
