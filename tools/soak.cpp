// soak: a long headless session, as a player who never stops would have it. The bot plays every
// map in turn (from a record with all of them open) with the sandbox ad networks on, the game's
// events go to the loopback receiver, and the network drops out at random moments for a few
// minutes. The process's resident memory is sampled every game minute. At the end it prints what
// the session left: resident memory at the first minute, after the warm-up and at the end (every
// sample in <dir>/memory.csv), the error lines, the frame times, and what was played; the last
// frame and the state dump stay in <dir>/end.png and <dir>/end.json.
//
//   soak [--hours H] [--seed S] [--data DIR] [--dir DIR] [--draw-every N] [--max-growth PERCENT]
//
// --draw-every paints every Nth frame (default 60: one a game second; 1 paints each, as a window
// does, at about 200 times the cost of a frame that only steps). Frame times are given for all
// frames and for the painted and the other ones apart. Exit code 0 when resident memory at the
// end is within --max-growth (10) percent of what it was after the first game hour (the warm-up;
// half-way in a shorter session) and no error line was logged; 1 otherwise, with the reason.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/DataGame.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "sdk/sandbox/AdSandbox.h"
#include "tests/support/EventReceiver.h"

namespace {
namespace fs = std::filesystem;

// Lines the game logs at error level by design, for what is no fault of its own: the bosses'
// traces, and an outside party that fails (an app-open ad that does not fill or open, a consent
// form that cannot be gathered). Each is counted and printed on its own; any other error line
// fails the soak.
const std::vector<std::string> kDesignedErrors = {"block",
                                                  " patrol in if conplete",
                                                  "Failed to gather consent: ",
                                                  "app open ad failed to load an ad",
                                                  "Admob_App open ad failed to open full screen content with error : ",
                                                  "App open ad is not ready yet."};

bool Designed(std::string text) {
  if (text.rfind("[", 0) == 0 && text.find("] ") != std::string::npos) text.erase(0, text.find("] ") + 2);  // the services' stamp
  for (const std::string& d : kDesignedErrors)
    if (text == d || (d.size() > 12 && text.rfind(d, 0) == 0)) return true;
  return false;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Frame times in microsecond buckets up to a tenth of a second, one bucket above; allocated and
// touched before the first sample, so the figures themselves do not grow the process.
struct FrameTimes {
  static constexpr size_t kBuckets = 100000;
  std::vector<uint32_t> counts = std::vector<uint32_t>(kBuckets + 1, 0);
  double sum = 0, highest = 0;
  uint64_t n = 0, highestAt = 0;

  void Add(double seconds) {
    const double us = seconds * 1e6;
    counts[std::min(kBuckets, static_cast<size_t>(std::max(0.0, us)))]++;
    sum += us;
    if (us > highest) highest = us, highestAt = n + 1;
    ++n;
  }
  double Mean() const { return n ? sum / static_cast<double>(n) : 0; }
  double Percentile(double p) const {
    const uint64_t want = static_cast<uint64_t>(std::ceil(p * static_cast<double>(n)));
    uint64_t seen = 0;
    for (size_t i = 0; i <= kBuckets; ++i)
      if ((seen += counts[i]) >= want && want > 0) return static_cast<double>(i) + 1;  // the bucket's upper edge
    return 0;
  }
};

std::string Duration(double us) {
  char b[32];
  if (us >= 1000) std::snprintf(b, sizeof b, "%.2f ms", us / 1000);
  else std::snprintf(b, sizeof b, "%.0f us", us);
  return b;
}

// The random offline periods: online for 5 to 30 game minutes, then offline for half a minute to 5.
class Outages {
 public:
  explicit Outages(uint32_t seed) : rng_(seed) { next_ = Draw(5 * 60, 30 * 60); }
  /// Called every frame with the game seconds so far.
  void At(double seconds) {
    if (seconds < next_) return;
    AdSandbox* s = AdSandbox::Existing();
    if (!s) return;
    offline_ = !offline_;
    s->SetOffline(offline_);
    if (offline_) {
      ++count_;
      since_ = seconds;
      next_ = seconds + Draw(30, 5 * 60);
    } else {
      total_ += seconds - since_;
      next_ = seconds + Draw(5 * 60, 30 * 60);
    }
  }
  void End(double seconds) {
    if (offline_) total_ += seconds - since_;
  }
  int count() const { return count_; }
  double total() const { return total_; }

 private:
  double Draw(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  std::mt19937 rng_;
  double next_ = 0, since_ = 0, total_ = 0;
  bool offline_ = false;
  int count_ = 0;
};

// What the log says as the session goes: error lines by text, runs, maps and events. Read and
// cleared every game minute, so the capture stays small.
struct LogTally {
  LogCapture capture;
  std::map<std::string, int> errors, designed;
  std::map<int, int> started;
  int runs = 0, won = 0, events = 0, warnings = 0;

  void Read() {
    for (const LogCapture::Entry& e : capture.Entries()) {
      const std::string& t = e.text;
      if (e.level == LogLevel::Error) {
        if (Designed(t)) designed[t.substr(t.find("] ") == std::string::npos ? 0 : t.find("] ") + 2, 60)]++;
        else errors[t.substr(0, 200)]++;
      }
      if (e.level == LogLevel::Warning) ++warnings;
      if (t.rfind("autoplay: starting map ", 0) == 0) started[std::atoi(t.c_str() + 23)]++;
      if (t.rfind("autoplay: run ", 0) == 0 && t.find(" over; ") != std::string::npos) {
        runs = std::atoi(t.c_str() + 14);
        won = std::atoi(t.c_str() + t.find(" over; ") + 7);
      }
      if (t.find("] event: ") != std::string::npos) ++events;  // stamped "[  12.345] event: NAME"
    }
    capture.Clear();
  }
  int ErrorLines() const {
    int n = 0;
    for (const auto& [text, count] : errors) n += count;
    return n;
  }
};
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"A long headless session: memory, error lines and frame times"};
  double hours = 10, maxGrowth = 10;
  uint32_t seed = 1;
  std::string data = DefaultDataDir(), dir = "soak";
  int drawEvery = 60;
  cli.add_option("--hours", hours, "Hours of game time")->check(CLI::Range(0.02, 1000.0));
  cli.add_option("--seed", seed, "Seed of the game, the ad networks and the offline periods");
  cli.add_option("--data", data, "The game's data folder (default: ./data, else the source tree's)");
  cli.add_option("--dir", dir, "Folder of the session's save, log and event log (emptied first)");
  cli.add_option("--draw-every", drawEvery, "Paint every Nth frame (0: none)")->check(CLI::Range(0, 1000000));
  cli.add_option("--max-growth", maxGrowth, "Most growth of resident memory allowed, in percent")->check(CLI::Range(0.0, 1000.0));
  CLI11_PARSE(cli, argc, argv);

  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(fs::path(dir) / "save", ec);
  EventReceiver receiver;
  if (!receiver.ok()) {
    std::fprintf(stderr, "soak: the loopback event receiver did not start\n");
    return 2;
  }
  // A new player's record with every map open, so the bot plays them all in turn from map 0's tutorial
  // on, whatever it wins.
  std::string why;
  if (!LoadGameContent(data, why)) {
    std::fprintf(stderr, "soak: bad data: %s\n", why.c_str());
    return 2;
  }
  {
    DataGame::DataPlayer player = DataGame::NewPlayer();
    for (const DataMap::MapProperty* m : GameData::Catalogue().InOrder())
      if (!m->mapComingSoon) player.listMap.push_back({m->idMap, m->nameMap, false, false});
    PrefsStore record((fs::path(dir) / "save").string());
    record.SetString(DataGame::kKey, DataGame::ToJson(player));
    if (!record.Save()) {
      std::fprintf(stderr, "soak: cannot write the record in %s\n", dir.c_str());
      return 2;
    }
  }
  // The shipped settings with the event server on the receiver's port.
  auto settings = JsonUtil::ParseFile(data + "/settings.json");
  if (!settings || !settings->is_object()) {
    std::fprintf(stderr, "soak: cannot read %s/settings.json\n", data.c_str());
    return 2;
  }
  (*settings)["eventServer"] = receiver.address() + "/";
  const std::string settingsFile = (fs::path(dir) / "settings.json").string();
  std::ofstream(settingsFile) << settings->dump(2);

  const std::string seconds = std::to_string(hours * 3600), seedText = std::to_string(seed);
  const std::string save = (fs::path(dir) / "save").string(), log = (fs::path(dir) / "game.log").string();
  const std::string endShot = (fs::path(dir) / "end.png").string(), endState = (fs::path(dir) / "end.json").string();
  std::vector<const char*> args = {"lootrun",    "--headless", "--autoplay",      "--seconds",    seconds.c_str(), "--seed", seedText.c_str(),
                                   "--save-dir", save.c_str(), "--data-dir",      data.c_str(),   "--settings",    settingsFile.c_str(),
                                   "--log",      log.c_str(),  "--screenshot",    endShot.c_str(), "--dump-state", endState.c_str()};
  int code = 0;
  std::optional<AppOptions> o = ParseAppOptions(static_cast<int>(args.size()), args.data(), code);
  if (!o) return code;
  o->autoplayEveryMap = true;
  o->drawEvery = drawEvery;

  FrameTimes frames, painted, stepped;
  LogTally tally;
  Outages outages(seed);
  std::vector<double> resident;
  resident.reserve(static_cast<size_t>(hours * 60) + 2);
  const int64_t perMinute = std::llround(60.0 / o->dt);
  int64_t frame = 0;
  o->afterFrame = [&](double tick, bool drew) {
    frames.Add(tick);
    (drew ? painted : stepped).Add(tick);
    ++frame;
    outages.At(static_cast<double>(frame) * o->dt);
    if (frame % perMinute == 0) {
      tally.Read();
      resident.push_back(ResidentMegabytes());
    }
  };
  Logging::SetStderr(false);
  const auto began = std::chrono::steady_clock::now();
  const int rc = RunApp(*o);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  tally.Read();
  outages.End(static_cast<double>(frame) * o->dt);
  if (resident.empty()) resident.push_back(ResidentMegabytes());
  const size_t received = receiver.Names().size();
  {
    std::ofstream csv(fs::path(dir) / "memory.csv");
    csv << "minute,resident_mb\n";
    for (size_t i = 0; i < resident.size(); ++i) csv << i + 1 << "," << resident[i] << "\n";
  }

  std::printf("soak: %.2f h of game time (%lld frames, %llu painted) in %.0f s, seed %u\n", static_cast<double>(frame) * o->dt / 3600,
              static_cast<long long>(frame), static_cast<unsigned long long>(painted.n), wall, seed);
  std::string maps;
  for (const auto& [id, n] : tally.started) maps += " " + std::to_string(id) + ":" + std::to_string(n);
  std::printf("soak: runs %d, won %d; maps started (map:times)%s\n", tally.runs, tally.won, maps.c_str());
  std::printf("soak: offline %d times, %.1f min in all; events %d logged, %zu received by the loopback receiver\n", outages.count(),
              outages.total() / 60, tally.events, received);
  // The first game hour is the warm-up (each map built and painted, the caches filled): the end is
  // held to the memory at its close, or half-way in a shorter session.
  const size_t warmAt = std::min<size_t>(60, resident.size() / 2);
  const double first = resident.front(), warm = resident.size() > 1 ? resident[warmAt - 1] : 0, last = resident.back();
  const double growth = warm > 0 ? (last - warm) / warm * 100 : 0;
  std::printf("soak: resident memory %.1f MB at minute 1, %.1f MB at minute %zu (warm), %.1f MB at the end (%+.1f%% from warm), highest %.1f MB, "
              "%zu samples\n",
              first, warm, warmAt, last, growth, *std::max_element(resident.begin(), resident.end()), resident.size());
  std::printf("soak: frame time mean %s, 99th percentile %s, highest %s (frame %llu)\n", Duration(frames.Mean()).c_str(),
              Duration(frames.Percentile(0.99)).c_str(), Duration(frames.highest).c_str(), static_cast<unsigned long long>(frames.highestAt));
  for (const auto& [what, f] : {std::pair<const char*, const FrameTimes*>{"painted", &painted}, {"stepped only", &stepped}})
    if (f->n) std::printf("soak:   %s: %llu frames, mean %s, 99th percentile %s, highest %s\n", what, static_cast<unsigned long long>(f->n),
                          Duration(f->Mean()).c_str(), Duration(f->Percentile(0.99)).c_str(), Duration(f->highest).c_str());
  std::printf("soak: error lines %d, warnings %d\n", tally.ErrorLines(), tally.warnings);
  for (const auto& [text, n] : tally.errors) std::printf("soak:   %d x [error] %s\n", n, text.c_str());
  for (const auto& [text, n] : tally.designed) std::printf("soak:   and %d x \"%s\", at error level by design\n", n, text.c_str());

  std::vector<std::string> failed;
  if (rc != 0) failed.push_back("the game exited with " + std::to_string(rc));
  if (resident.size() < 2) failed.push_back("no minute was sampled");
  if (growth > maxGrowth) failed.push_back("resident memory grew by more than " + std::to_string(static_cast<int>(maxGrowth)) + "%");
  if (tally.ErrorLines() > 0) failed.push_back("error lines were logged (" + log + ")");
  if (failed.empty()) {
    std::printf("soak: passed\n");
    return 0;
  }
  for (const std::string& why : failed) std::printf("soak: FAILED: %s\n", why.c_str());
  return 1;
}
