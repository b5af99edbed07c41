#pragma once
// The executable's flags and its run loop, kept out of main() so tests can drive a whole run.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Engine;

/// The most frames one run may have (--frames, or --seconds over --dt): about 19 days of game
/// time at 60 frames a second, and a few hours of a headless machine's time.
constexpr int64_t kMaxRunFrames = 100000000;
/// The largest map id --map takes (the catalogue's own limit) and the most --autoplay-runs.
constexpr int64_t kMaxMapFlag = 10000;
constexpr int64_t kMaxAutoplayRuns = 1000000;

struct AppOptions {
  bool headless = false;
  std::string renderer = "auto";  ///< --renderer: auto, accelerated or software (a window)
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  float dt = 1.f / 60.f;
  std::optional<uint32_t> seed;
  std::string saveDir;
  std::string dataDir;
  std::string logFile;
  std::string scene;
  bool offline = false;
  std::optional<int> map;  ///< start straight into this map
  std::string screenshot;  ///< --screenshot: the last frame as PNG
  std::string script;      ///< --script: scripted input (docs/SCRIPT.md)
  std::string dumpState;   ///< --dump-state: a JSON snapshot at the end
  bool autoplay = false;   ///< --autoplay: the bot plays (app/AutoPlay.h)
  int autoplayRuns = 0;    ///< --autoplay-runs: the bot quits after this many runs (0: plays on)
  std::string shots;       ///< --shots: the bot's screenshots of the moments worth showing
  std::string settings;    ///< --settings: the settings file (default <data-dir>/settings.json)
  std::string adInventory; ///< --ad-inventory: the sandbox ad networks' inventory (default <data-dir>/sandbox/inventory.json)
  bool adInspector = false; ///< --ad-inspector: the ad inspector is open from the start (F9 toggles it)
  std::string remoteConfig; ///< --remote-config: the remote configuration, a file or an http(s) address (default: the settings')

  // Not flags: what a tool that drives a long run sets (tools/soak.cpp).
  bool autoplayEveryMap = false;  ///< the bot plays the open maps in turn, not the newest
  int drawEvery = 0;              ///< headless: draw every Nth frame too (1: each, as a window does)
  /// After every frame, with the seconds its Engine::Tick took and whether it drew.
  std::function<void(double tickSeconds, bool drew)> afterFrame;
};

/// Parses the command line. Returns nothing when the run should end with `exitCode` (2 with a
/// one-line reason on standard error for a bad flag or value, 0 after --help).
std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, int& exitCode);

/// Folders used when the flags leave them out.
std::string DefaultSaveDir();
std::string DefaultDataDir();

/// A scene the executable can start into, and what it builds.
void RegisterAppScene(const std::string& name, std::function<void()> builder);

/// Runs the game with these options; returns the process exit code.
int RunApp(const AppOptions& options);

/// main(): parse, then run.
int LootrunMain(int argc, const char* const* argv);
