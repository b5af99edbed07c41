// Start-up as a player meets it: the whole `lootrun` process, from its start to its exit after the
// first frame, timed from outside over many runs, with the peak memory of each run.
//   BM_StartUpHeadless      `lootrun --headless --frames 1`: start-up and one frame (goal <= 50 ms,
//                           peak <= 50 MB)
//   BM_StartUpFirstPresent  the window (SDL's off-screen video driver, so no display is needed)
//                           through its first presented frame: the home screen drawn
// Each run starts from the same saved game (a returning player's, the tutorial done, so the first
// frame is the home screen) in a fresh save folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(LOOTRUN_SOURCE_DATA) || !defined(LOOTRUN_SOURCE_DIR)
#error "LOOTRUN_SOURCE_DATA and LOOTRUN_SOURCE_DIR name the source tree's folders (set by CMake)"
#endif

extern char** environ;

namespace {
namespace fs = std::filesystem;
const fs::path kSave = fs::path(LOOTRUN_SOURCE_DIR) / "tests/data/saves/tutorial_done/prefs.json";

// The game's executable sits next to this program in the build folder.
std::string Lootrun() { return (fs::read_symlink("/proc/self/exe").parent_path() / "lootrun").string(); }

struct Run {
  double seconds = 0;
  double peakMb = 0;
  bool ok = false;
};

Run Once(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  Run r;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&io);
  if (err != 0) return r;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.peakMb = static_cast<double>(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

void StartUp(benchmark::State& state, std::vector<std::string> flags, std::vector<std::string> env) {
  const fs::path save = fs::temp_directory_path() / ("lootrun-startup-" + std::to_string(getpid()));
  std::vector<std::string> args = {Lootrun(), "--save-dir", save.string(), "--data-dir", LOOTRUN_SOURCE_DATA, "--seed", "1"};
  args.insert(args.end(), flags.begin(), flags.end());
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(save);
    fs::create_directories(save);
    fs::copy_file(kSave, save / "prefs.json");
    state.ResumeTiming();
    const Run r = Once(args, env);
    if (!r.ok) {
      state.SkipWithError("lootrun did not run to a clean exit");
      break;
    }
    state.SetIterationTime(r.seconds);
    peak = std::max(peak, r.peakMb);
  }
  fs::remove_all(save);
  state.counters["peak_mb"] = peak;
  state.counters["goal_ms"] = 50;
  state.counters["goal_peak_mb"] = 50;
}

void BM_StartUpHeadless(benchmark::State& state) { StartUp(state, {"--headless", "--frames", "1"}, {}); }
BENCHMARK(BM_StartUpHeadless)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_StartUpFirstPresent(benchmark::State& state) {
  StartUp(state, {"--frames", "1"}, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
}
BENCHMARK(BM_StartUpFirstPresent)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
