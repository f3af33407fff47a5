/*
 * Checks a proof by replaying its key script in a separate simulator process and comparing where
 * that run ended with what the proof claims. The program path from find_sim goes into
 * verify_proof, which turns the proof into command-line arguments, waits for the child to finish
 * and then reads the state file named in them. The exit status is judged first; tick and stage
 * count only after a zero status.
 */
#include "verify.h"

#include "platform/whole_file.h"
#include "run/data_dir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The simulator's state is one line of a few hundred bytes.
constexpr size_t STATE_MAX_BYTES = (size_t)1 << 20;

// The number after "key": in the simulator's state object, or -1.
long long json_number(const std::string& json, const char* key) {
    std::string quoted = std::string("\"") + key + "\":";
    size_t at = json.find(quoted);
    if (at == std::string::npos) return -1;
    return std::strtoll(json.c_str() + at + quoted.size(), nullptr, 10);
}

std::string json_text(const std::string& json, const char* key) {
    std::string quoted = std::string("\"") + key + "\":\"";
    size_t at = json.find(quoted);
    if (at == std::string::npos) return "";
    size_t from = at + quoted.size();
    // Without a closing quote the count wraps to a huge number, and substr takes the rest of the
    // text.
    return json.substr(from, json.find('"', from) - from);
}

// Runs the program with the arguments and returns its exit status (-1 when it did not exit).
int run(const std::vector<std::string>& args) {
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The simulator speaks for itself on standard error; its standard output is not ours.
        const int null = open("/dev/null", O_WRONLY);
        // A descriptor of 1 already is standard output, and closing it would undo the redirection.
        if (null > STDOUT_FILENO) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        execv(argv[0], argv.data());
        std::fprintf(stderr, "skyframe-solve: cannot run %s\n", argv[0]);
        // execv returns only on failure. _exit leaves the stdio buffers copied from the parent
        // unflushed, so nothing is printed twice.
        _exit(127);
    }
    if (child < 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit status and also gives -1.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

std::string find_sim(const char* argv0) {
    fs::path dir = fs::path(executable_path(argv0)).parent_path();
    // The solver's own folder wins; otherwise a solver in build/solve finds
    // build/sim/skyframe-sim. An empty string means neither exists.
    for (const fs::path& candidate :
         {dir / "skyframe-sim", dir.parent_path() / "sim" / "skyframe-sim"}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

// Every false return sets *error; success leaves it untouched.
bool verify_proof(const std::string& sim, const SimData& data, const std::string& path,
                  const Proof& proof, std::string* error) {
    char state_path[] = "/tmp/skyframe-solve-state-XXXXXX";
    // mkstemp writes the final name into the array, so it cannot be a string literal.
    int fd = mkstemp(state_path);
    if (fd < 0) {
        *error = "no temporary file for the simulator's state";
        return false;
    }
    close(fd);
    std::vector<std::string> args = {sim,       "--data",           data.data_dir, "--input", path,
                                     "--until", proof_event(proof), "--state",     state_path};
    if (!data.stages_dir.empty()) {
        args.push_back("--stages");
        args.push_back(data.stages_dir);
    }
    // Start stage 0 passes no option.
    if (proof.start_stage) {
        args.push_back("--start-stage");
        args.push_back(std::to_string(proof.start_stage));
    }
    int status = run(args);
    // A state that cannot be read is an empty one: it names no tick, and the check fails.
    std::string json, why;
    read_whole_file(state_path, &json, &why, STATE_MAX_BYTES);
    // Removed before the checks, so no return below leaves the file behind.
    std::remove(state_path);

    if (status != 0) {
        *error = status == 3 ? std::string("skyframe-sim never reached ") + proof_event(proof)
                             : "skyframe-sim failed (exit " + std::to_string(status) + ")";
        return false;
    }
    long long tick = json_number(json, "tick"), stage = json_number(json, "stage");
    // Reaching the event is not enough: a proof naming tick 900 fails if the replay gets there on
    // tick 901.
    if (tick != (long long)proof.event_tick || stage != proof.last_stage) {
        *error = "skyframe-sim reached " + std::string(proof_event(proof)) + " on tick " +
                 std::to_string(tick) + " of stage " + std::to_string(stage) + " (" +
                 json_text(json, "state") + "), not on tick " + std::to_string(proof.event_tick) +
                 " of stage " + std::to_string(proof.last_stage);
        return false;
    }
    return true;
}
