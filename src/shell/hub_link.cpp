/*
 * Hands new bests to a hub through a separate client program, and runs the same client for stage
 * lists and downloads. Queueing, sending, listing and fetching work from g_hub, which has to be
 * filled in before they are called. Queueing copies a best's replay into a file of its own under
 * the records folder; sending starts the client on that folder and returns, while listing and
 * fetching wait for the client's exit status.
 */
#include "shell/hub_link.h"

#include "platform/echoed_text.h"
#include "platform/file_replace.h"
#include "platform/whole_file.h"
#include "records/records_session.h"
#include "run/hub_names.h"
#include "run/key_script.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

HubLink g_hub;

namespace {

constexpr const char* CLIENT = "skyframe-hub-client";
constexpr size_t NAME_MOST = 24;

pid_t g_sender = 0;

// Starts the client with the arguments; its process, or 0 after saying why.
pid_t start_client(std::vector<std::string> args) {
    if (g_hub.client.empty()) {
        std::fprintf(stderr, "skyframe: no %s beside the game to reach the hub with\n", CLIENT);
        return 0;
    }
    args.insert(args.begin(), g_hub.client);
    // These pointers reach into the strings of args, so args must not change between here and the
    // spawn, and posix_spawn needs the null at the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, g_hub.client.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "skyframe: %s did not start\n", printable(g_hub.client).c_str());
        return 0;
    }
    return pid;
}

int wait_for(pid_t pid) {
    int status = 0;
    // Zero stands for a client that did not start. It is caught first because waitpid takes 0 to
    // mean any child in the process group. A client ended by a signal counts as failed too.
    if (!pid || waitpid(pid, &status, 0) != pid) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The stage as the hub names it, or empty for a run the hub keeps no board of.
std::string hub_stage_of(const KeptRun& run) {
    // A fetched hub stage is a pack with the one file stage01.std, so a best of stage 1 belongs to
    // its board and a whole game does not.
    if (!g_hub.stage.empty()) return run.kind == KEPT_STAGE && run.stage == 1 ? g_hub.stage : "";
    if (!g_records.store.shipped) return "";
    return run.kind == KEPT_GAME ? HUB_GAME : hub_shipped_name(run.stage);
}

} // namespace

std::string hub_client_path(const char* exe_path) {
    const fs::path dir = fs::path(exe_path).parent_path();
    // For a game in /usr/bin this tries /usr/bin/skyframe-hub-client, then
    // /usr/libexec/skyframe/skyframe-hub-client.
    for (const fs::path& candidate :
         {dir / CLIENT, dir.parent_path() / "libexec/skyframe" / CLIENT}) {
        // With an error code passed in, a path that cannot be examined counts as no file instead
        // of throwing.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

std::string default_hub_name() {
    const passwd* user = getpwuid(getuid());
    std::string name;
    // The limit counts the characters kept, not those read. Without an account entry nothing is
    // kept, and the name becomes "player".
    for (const char* c = user ? user->pw_name : ""; *c && name.size() < NAME_MOST; ++c)
        if (*c > ' ' && *c < 0x7f) name += *c;
    return name.empty() ? "player" : name;
}

void hub_queue_bests(const std::vector<KeepResult>& results) {
    for (const KeepResult& r : results) {
        // A slowed best is the player's own: the hub's boards are of full-speed runs.
        if (!r.best || r.unproven || r.run.kind == KEPT_REACHED || r.run.speed != 100) continue;
        const std::string stage = hub_stage_of(r.run);
        if (stage.empty()) continue;
        std::string keys;
        std::string cause;
        const std::string replay =
            replay_path(g_records.store, r.run.kind == KEPT_GAME ? 0 : r.run.stage);
        if (read_whole_file(replay.c_str(), &keys, &cause, KEY_FILE_MAX_BYTES) != WHOLE_FILE_OK)
            continue;
        // The key script as it is, named for when it was kept and for its stage.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const std::string file =
            g_hub.records + "/" + HUB_QUEUE + "/" +
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
            "-" + stage + HUB_QUEUE_ENDING;
        std::string error;
        if (!make_folders_above(file, &error) || !replace_file(file, keys, 0600, &error))
            std::fprintf(stderr, "skyframe: the run for the hub: %s\n", error.c_str());
    }
}

void hub_send_queue() {
    if (g_hub.url.empty() || g_hub.records.empty()) return;
    if (g_sender) waitpid(g_sender, nullptr, WNOHANG); // the last one, if it has ended
    g_sender = start_client({"send", g_hub.url, g_hub.records, g_hub.name});
}

int hub_list_stages() {
    if (g_hub.url.empty()) {
        std::fprintf(stderr, "skyframe: no hub to list: name one with --hub URL or hub = URL in "
                             "the settings\n");
        return 1;
    }
    return wait_for(start_client({"stages", g_hub.url})) == 0 ? 0 : 1;
}

std::string hub_fetch_stage(const std::string& id) {
    // The id becomes part of a folder path below, so its form is checked before a path is built
    // from it.
    if (!is_hex_id(id, HUB_STAGE_ID_DIGITS)) {
        std::fprintf(stderr,
                     "skyframe: --hub-play takes a hub stage's id (32 hex digits), not %s\n",
                     ::quoted(id).c_str());
        return "";
    }
    if (g_hub.url.empty() || g_hub.records.empty()) {
        std::fprintf(stderr, "skyframe: no hub to play from: name one with --hub URL or hub = URL "
                             "in the settings\n");
        return "";
    }
    const std::string folder = g_hub.records + "/hub-stages/" + id;
    if (wait_for(start_client({"fetch", g_hub.url, id, folder + "/stage01.std"})) != 0) return "";
    return folder;
}
