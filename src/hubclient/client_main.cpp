// skyframe-hub-client: the game's messenger to a hub, a program of its own so that the game
// itself never waits on the network. The game starts it in the background to send the bests it
// has queued, and waits for it only before its window opens, to list a hub's stages or fetch one.
//   skyframe-hub-client send URL RECORDS_DIR NAME   the queued runs of RECORDS_DIR/hub-queue
//   skyframe-hub-client stages URL                  the hub's proven stages, one a line
//   skyframe-hub-client fetch URL ID FILE           a hub stage's file
#include "hub_http.h"
#include "platform/echoed_text.h"
#include "platform/file_replace.h"
#include "platform/standard_descriptors.h"
#include "platform/whole_file.h"
#include "records/records.h"
#include "run/hub_names.h"
#include "run/key_script.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* USAGE = "usage: skyframe-hub-client send URL RECORDS_DIR NAME\n"
                              "       skyframe-hub-client stages URL\n"
                              "       skyframe-hub-client fetch URL ID FILE\n";
constexpr size_t KEY_BYTES = HUB_KEY_DIGITS / 2;
constexpr int MOST_PAGES = 50;

void say(const std::string& line) {
    std::fprintf(stderr, "skyframe: %s\n", line.c_str());
}

std::string text_of(const json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

// "stage 3", "the game" or "hub stage 0123…", for a stage as the hub names it.
std::string run_of(const std::string& stage) {
    const std::string shipped = HUB_SHIPPED_PREFIX;
    if (stage == HUB_GAME) return "the game";
    if (stage.rfind(shipped, 0) == 0)
        return "stage " + std::to_string(std::atoi(stage.c_str() + shipped.size()));
    return "hub stage " + stage;
}

// The player's key, made at random the first time and kept beside the records (only its hash
// reaches the hub's database).
bool player_key(const std::string& records, std::string* key, std::string* error) {
    const std::string path = records + "/hub-key";
    std::string cause;
    if (read_whole_file(path.c_str(), key, &cause, 64) == WHOLE_FILE_OK) {
        key->erase(std::remove(key->begin(), key->end(), '\n'), key->end());
        if (key->size() == HUB_KEY_DIGITS) return true;
    }
    unsigned char random[KEY_BYTES];
    if (getrandom(random, sizeof random, 0) != (ssize_t)sizeof random) {
        *error = "no random bytes for the player's key";
        return false;
    }
    char hex[HUB_KEY_DIGITS + 1];
    for (size_t i = 0; i < KEY_BYTES; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
    *key = hex;
    return replace_file(path, *key + "\n", 0600, error);
}

// Posts one queued run; false (having said why) when the rest must wait for the next start.
bool send_one(const HubAddress& hub, const fs::path& file, const std::string& key,
              const std::string& name, const std::string& waiting) {
    std::string keys;
    std::string cause;
    std::error_code ec;
    const std::string base = file.stem().string();
    const size_t dash = base.find('-');
    if (dash == std::string::npos ||
        read_whole_file(file.c_str(), &keys, &cause, KEY_FILE_MAX_BYTES) != WHOLE_FILE_OK) {
        say(printable(file.string()) + " is no queued run; it is dropped");
        fs::remove(file, ec);
        return true;
    }
    const std::string stage = base.substr(dash + 1);
    const json run = {{"stage", stage},
                      {"keys", keys},
                      {"player", name},
                      {"key", key},
                      {"speed", HUB_SPEED_FULL}};
    std::string error;
    const HubAnswer answer = hub_post(
        hub, "/api/runs", run.dump(-1, ' ', false, json::error_handler_t::replace), &error);
    const std::string what = run_of(stage);
    if (!answer.reached || answer.status == 429 || answer.status >= 500) {
        say("the hub at " + printable(hub.origin + hub.prefix) + " " +
            (answer.reached ? "is busy (" + printable(answer_error(answer)) + ")"
                            : "cannot be reached (" + error + ")") +
            "; " + waiting + " for the next start");
        return false;
    }
    if (answer.status == 200) {
        const json taken = json::parse(answer.body, nullptr, false);
        say("the hub took the run of " + what + ": " + printable(text_of(taken, "time")) +
            ", rank " + (taken.contains("rank") ? taken["rank"].dump() : std::string("?")));
    } else {
        say("the hub refused the run of " + what + ": " + printable(answer_error(answer)));
    }
    fs::remove(file, ec);
    return true;
}

int send_queue(const HubAddress& hub, const std::string& records, const std::string& name) {
    const fs::path queue = fs::path(records) / HUB_QUEUE;
    const int lock = open(queue.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0) return 0; // nothing was ever queued
    // One sender at a time: another game's is on it already.
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) return 0;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(queue, ec))
        if (entry.path().extension() == HUB_QUEUE_ENDING) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string key, error;
    if (!files.empty() && !player_key(records, &key, &error)) {
        say(error);
        return 1;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const size_t left = files.size() - i;
        const std::string waiting =
            left == 1 ? "the run waits" : std::to_string(left) + " runs wait";
        if (!send_one(hub, files[i], key, name, waiting)) return 1;
    }
    return 0;
}

int list_stages(const HubAddress& hub) {
    for (int page = 1; page <= MOST_PAGES; ++page) {
        std::string error;
        const HubAnswer answer =
            hub_get(hub, "/api/stages?sort=new&page=" + std::to_string(page), &error);
        const json body = json::parse(answer.body, nullptr, false);
        if (!answer.reached || answer.status != 200 || !body.contains("stages")) {
            say("the hub's stages: " + (answer.reached ? printable(answer_error(answer)) : error));
            return 1;
        }
        if (body["stages"].empty()) return 0;
        for (const json& s : body["stages"]) {
            const uint32_t gold =
                s.contains("medals") && s["medals"].is_object() ? s["medals"].value("gold", 0u) : 0;
            std::printf("%s  %s  by %s, limit %d s, gold %s s, %d clears\n",
                        printable(text_of(s, "id")).c_str(), printable(text_of(s, "name")).c_str(),
                        printable(text_of(s, "author")).c_str(), s.value("time_limit", 0),
                        stage_time_text(gold).c_str(), s.value("clears", 0));
        }
    }
    return 0;
}

int fetch_stage(const HubAddress& hub, const std::string& id, const std::string& file) {
    std::string error;
    const HubAnswer answer = hub_get(hub, "/api/stages/" + id + "/text", &error);
    if (!answer.reached || answer.status != 200) {
        say("hub stage " + printable(id) + ": " +
            (answer.reached ? printable(answer_error(answer))
                            : "the hub cannot be reached (" + error + ")"));
        return 1;
    }
    if (!make_folders_above(file, &error) || !replace_file(file, answer.body, 0644, &error)) {
        say(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    open_standard_descriptors();
    const std::string mode = argc > 1 ? argv[1] : "";
    const int wanted = mode == "send" || mode == "fetch" ? 5 : mode == "stages" ? 3 : 0;
    if (!wanted || argc != wanted) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    HubAddress hub;
    std::string error;
    if (!parse_hub_address(argv[2], &hub, &error)) {
        say(error);
        return 2;
    }
    if (mode == "send") return send_queue(hub, argv[3], argv[4]);
    if (mode == "stages") return list_stages(hub);
    return fetch_stage(hub, argv[3], argv[4]);
}
