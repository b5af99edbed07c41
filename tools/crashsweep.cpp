// Kills a saving game with SIGKILL at random moments and restarts it each time, then checks what
// every kill left behind: the record always loads, coins and won maps never go backwards, and a
// temporary file a killed save left is gone once the next start is over.
//
//   crashsweep [--runs N] [--dir DIR] [--data DATA_DIR] [--seed S]
//
// The saving side is a child process (`crashsweep --child DIR DATA_DIR`) that keeps its record as
// the game does (the preferences store, DataGame, the shipped catalogue) and does nothing but
// sell and win: every sale adds coins and saves the record, every fifth sale also wins the next
// map and saves again. It reports what it loaded at start and each save it finished, one line each.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataGame.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Progress {
  long long coins = 0;
  int wins = 0;
};

int Wins(const DataGame& d) {
  int n = 0;
  for (const DataGame::ListMap& m : d.dataPlayer.listMap) n += m.isWinMap;
  return n;
}

// One line straight to the pipe, so a kill never leaves half of one in a buffer.
void Report(const std::string& line) {
  const std::string l = line + "\n";
  if (::write(1, l.data(), l.size()) < 0) std::_Exit(3);
}

bool Leftover(const fs::path& dir) {
  return fs::exists(dir / "prefs.json.tmp") || fs::exists(dir / "prefs.json.bak.tmp");
}

int Child(const fs::path& dir, const std::string& data) {
  Logging::SetStderr(false);
  std::string why;
  if (!LoadGameContent(data, why)) {
    std::fprintf(stderr, "crashsweep: bad data: %s\n", why.c_str());
    return 2;
  }
  const bool leftBefore = Leftover(dir);
  PrefsStore store(dir.string());
  Prefs::Use(&store);
  const bool unreadable = store.HasKey(DataGame::kUnreadableKey) || !store.setAsidePath().empty();
  Engine engine;
  DataGame* d = GameObject::Create("DataGame")->AddComponent<DataGame>(&GameData::Catalogue());
  Report("start " + std::to_string(d->dataPlayer.coin) + " " + std::to_string(Wins(*d)) + " " + std::to_string(leftBefore) +
         " " + std::to_string(Leftover(dir)) + " " + std::to_string(unreadable));
  for (long long sale = 1;; ++sale) {
    d->UpdateCoin(7, true);
    if (sale % 5 == 0) {
      for (const DataGame::ListMap& m : d->dataPlayer.listMap)
        if (!m.isWinMap) {
          d->WinMap(m.idMap);
          break;
        }
    }
    Report("saved " + std::to_string(d->dataPlayer.coin) + " " + std::to_string(Wins(*d)));
  }
}

// Runs the child until a random moment, kills it, and reads what it reported.
struct Run {
  bool started = false;
  long long startCoins = 0;
  int startWins = 0;
  bool leftBefore = false, leftAfter = false, unreadable = false;
  std::vector<Progress> saved;
};

Run RunOnce(const std::string& self, const fs::path& dir, const std::string& data, std::chrono::microseconds life) {
  int out[2];
  if (::pipe(out) != 0) std::exit(3);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  std::vector<std::string> args{self, "--child", dir.string(), data};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), environ) != 0) std::exit(3);
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);

  std::string text;
  auto deadline = std::chrono::steady_clock::now();
  bool startSeen = false;
  char buf[4096];
  // The clock starts once the child has loaded: the kill then lands while it saves.
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (startSeen && now >= deadline) break;
    pollfd p{out[0], POLLIN, 0};
    int ms = startSeen ? static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1 : 100;
    if (::poll(&p, 1, ms) > 0) {
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;  // the child ended by itself
      text.append(buf, static_cast<size_t>(n));
      if (!startSeen && text.find('\n') != std::string::npos) {
        startSeen = true;
        deadline = std::chrono::steady_clock::now() + life;
      }
    }
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);

  Run r;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream w(line);
    std::string kind;
    w >> kind;
    if (kind == "start") {
      r.started = true;
      w >> r.startCoins >> r.startWins >> r.leftBefore >> r.leftAfter >> r.unreadable;
    } else if (kind == "saved") {  // each line came in one write, so none is cut short
      Progress s;
      if (w >> s.coins >> s.wins) r.saved.push_back(s);
    }
  }
  return r;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 3 && a[0] == "--child") return Child(a[1], a[2]);

  int runs = 100;
  unsigned seed = std::random_device{}();
  fs::path dir = fs::temp_directory_path() / ("lootrun-crashsweep-" + std::to_string(::getpid()));
  std::string data = DefaultDataDir();
  for (size_t i = 0; i + 1 < a.size(); i += 2) {
    if (a[i] == "--runs") runs = std::atoi(a[i + 1].c_str());
    else if (a[i] == "--dir") dir = a[i + 1];
    else if (a[i] == "--data") data = a[i + 1];
    else if (a[i] == "--seed") seed = static_cast<unsigned>(std::strtoul(a[i + 1].c_str(), nullptr, 10));
    else {
      std::fprintf(stderr, "crashsweep: unknown flag %s\n", a[i].c_str());
      return 2;
    }
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string self = fs::canonical("/proc/self/exe").string();
  std::mt19937 rng(seed);
  // Most kills within the first tenth of a second (a save takes a few milliseconds), some later.
  std::uniform_int_distribution<int> micros(0, 100000);

  Progress acked;  // the last save a child finished and reported
  int lost = 0, backwards = 0, unloadable = 0, leftovers = 0, notCleaned = 0, failedStarts = 0;
  long long saves = 0;
  for (int i = 0; i <= runs; ++i) {
    // The last start only checks what the last kill left.
    const auto life = std::chrono::microseconds(i == runs ? 0 : micros(rng) * (rng() % 10 == 0 ? 20 : 1));
    Run r = RunOnce(self, dir, data, life);
    if (!r.started) {
      ++failedStarts;
      std::fprintf(stderr, "crashsweep: run %d did not start\n", i);
      continue;
    }
    if (r.unreadable) ++unloadable;
    if (r.startCoins < acked.coins || r.startWins < acked.wins) {
      ++backwards;
      std::fprintf(stderr, "crashsweep: run %d started from %lld coins and %d won maps; %lld and %d were saved\n", i, r.startCoins,
                   r.startWins, acked.coins, acked.wins);
    }
    if (r.startCoins == 0 && acked.coins > 0) ++lost;
    leftovers += r.leftBefore;
    notCleaned += r.leftAfter;
    acked = {r.startCoins, r.startWins};
    for (const Progress& s : r.saved) acked = s;
    saves += static_cast<long long>(r.saved.size());
  }
  std::printf("crashsweep: %d kills (SIGKILL), %lld saves finished between them, last record %lld coins and %d won maps\n", runs, saves,
              acked.coins, acked.wins);
  std::printf("crashsweep: records that did not load %d, records lost %d, starts behind the last save %d, starts that failed %d\n",
              unloadable, lost, backwards, failedStarts);
  std::printf("crashsweep: temporary files left by a killed save %d, still there after the next start %d\n", leftovers, notCleaned);
  const bool ok = unloadable == 0 && lost == 0 && backwards == 0 && failedStarts == 0 && notCleaned == 0;
  if (ok) fs::remove_all(dir);
  else std::printf("crashsweep: the save folder is kept in %s\n", dir.string().c_str());
  return ok ? 0 : 1;
}
