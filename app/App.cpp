/*
 * Turns the command line into one run of the game and a process exit code. LootrunMain passes the
 * arguments to ParseAppOptions, which either fills an AppOptions or ends with a code of its own,
 * and RunApp then carries the options out. RunApp sets up process-wide state first (application
 * identity, log, content, preferences), then builds an Engine and a Platform in an inner block, so
 * both are gone before the preferences are saved. The scene table is shared between
 * RegisterAppScene and RunApp, so a scene has to be registered before RunApp checks the start
 * scene's name.
 */
#include "app/App.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/AppInfo.h"
#include "app/AutoPlay.h"
#include "app/RunLoop.h"
#include "app/Script.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "game/ads/AdsSetup.h"
#include "game/data/Settings.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/AdInspector.h"
#include "game/ui/LoadScene.h"
#include "sdk/firebase/RemoteConfig.h"

namespace {
// The table is a function-local static, built on the first call, so a registration made during
// static initialisation of another source file still finds it ready.
std::map<std::string, std::function<void()>>& SceneTable() {
  // The game's own scene, and an empty one (the engine's showcase lives in examples/).
  static std::map<std::string, std::function<void()>> t{{"Empty", [] {}}};
  return t;
}
}  // namespace

// A second registration under the same name replaces the first. RunApp registers the play and
// loading scenes itself on each call, so a builder put under those names beforehand is
// overwritten.
void RegisterAppScene(const std::string& name, std::function<void()> builder) { SceneTable()[name] = std::move(builder); }

std::string DefaultSaveDir() {
  // A variable that is set but empty counts as unset; otherwise the path would start at the file
  // system's root. The last fallback is relative to the working directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/lootrun";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/lootrun";
  return ".lootrun";
}

std::string DefaultDataDir() {
  if (Files::Exists("data")) return "data";
#ifdef LOOTRUN_SOURCE_DATA
  return LOOTRUN_SOURCE_DATA;
#else
  return "data";
#endif
}

namespace {
// An integer flag is read as text and checked here: the parser's own conversion saturates (a
// --frames of 2^63 became a run without end) and reads an empty text as 0.
struct WholeFlag {
  // Serves both as the key for cli.count and as the start of the error text, so it must match the
  // spelling given to add_option.
  const char* name;
  long long lo, hi;
  std::string text;
  long long value = 0;
};

// "" when `f.text` is a decimal whole number within the flag's range, else the reason.
std::string ReadWhole(WholeFlag& f) {
  const std::string& t = f.text;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // from_chars takes no leading blanks or plus sign and stops at the first character that does not
  // fit: for "12x" ptr rests on the x, not at the end, and the text is refused.
  auto [ptr, ec] = std::from_chars(first, last, f.value);
  // An overflow still counts as digits, so 99999999999999999999 gets the message about the range
  // and not "is not a whole number".
  const bool digits = !t.empty() && ptr == last && (ec == std::errc() || ec == std::errc::result_out_of_range);
  if (!digits) return std::string(f.name) + " = " + t + " is not a whole number";
  // On overflow from_chars leaves value at its initial 0, which lies within the range of these
  // flags, so ec has to be tested as well as the bounds.
  if (ec == std::errc::result_out_of_range || f.value < f.lo || f.value > f.hi)
    return std::string(f.name) + " must be between " + std::to_string(f.lo) + " and " + std::to_string(f.hi);
  return "";
}
}  // namespace

std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, int& exitCode) {
  AppOptions o;
  CLI::App cli{"Loot Run: sneak in, grab the loot, sell it, get out."};
  // The whole-number flags are bound to text here and reach AppOptions only after ReadWhole. The
  // seed's upper bound is the largest uint32_t, so the later cast loses nothing.
  WholeFlag frames{"--frames", 0, kMaxRunFrames, ""}, seed{"--seed", 0, 4294967295LL, ""}, map{"--map", 0, kMaxMapFlag, ""},
      runs{"--autoplay-runs", 0, kMaxAutoplayRuns, ""};
  double seconds = -1;
  // The parser reads an empty text as 0: `--map ''` would start map 0 instead of being refused.
  const CLI::Validator given([](std::string& v) { return v.empty() ? std::string("needs a value") : std::string(); }, "VALUE");
  cli.add_flag("--headless", o.headless, "Run without a window");
  cli.add_option("--renderer", o.renderer, "What draws the window: auto (accelerated where the machine has it), accelerated or software")
      ->check(CLI::IsMember({"auto", "accelerated", "software"}));
  cli.add_option("--frames", frames.text, "Number of frames to run, then exit")->check(given);
  cli.add_option("--seconds", seconds, "Seconds of game time to run, then exit")->check(given);
  cli.add_option("--dt", o.dt, "Seconds per frame of a fixed-step run (default 1/60)")->check(given);
  cli.add_option("--seed", seed.text, "Seed of the random generator")->check(given);
  cli.add_option("--save-dir", o.saveDir, "Folder of the saved preferences");
  cli.add_option("--data-dir", o.dataDir, "Folder of the game's data files");
  cli.add_option("--log", o.logFile, "Also write the log to this file (started anew each run)");
  cli.add_option("--scene", o.scene, "Start into this scene");
  cli.add_flag("--offline", o.offline, "Behave as if there were no internet connection");
  cli.add_option("--map", map.text, "Start straight into map N in play, without the booster popup (also locked maps)")->check(given);
  cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file (also headless)");
  cli.add_option("--script", o.script, "Play this input script (see docs/SCRIPT.md); with --autoplay it only watches");
  cli.add_option("--dump-state", o.dumpState, "Write a JSON snapshot of the game at the end");
  cli.add_flag("--autoplay", o.autoplay, "A bot plays: the newest open map, loot to the receiver, away from bosses");
  cli.add_option("--autoplay-runs", runs.text, "With --autoplay: quit after this many runs")->check(given);
  cli.add_option("--shots", o.shots, "With --autoplay: write screenshots of the home screen, the booster popup, play, the door and the win popup to this folder");
  cli.add_option("--settings", o.settings, "Settings file: ad ids, keys, addresses (default <data-dir>/settings.json)");
  cli.add_flag("--ad-inspector", o.adInspector, "Open the ad inspector at start (F9 opens and closes it)");
  cli.add_option("--ad-inventory", o.adInventory, "Inventory of the sandbox ad networks (default <data-dir>/sandbox/inventory.json)");
  cli.add_option("--remote-config", o.remoteConfig, "Remote configuration: a file or an http(s) address (default: the settings' remoteConfig)")
      ->check(given);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", cli.help().c_str());
    exitCode = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    // Only the first line of the parser's message is kept, as a bad flag is promised a one-line
    // reason.
    if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
    std::fprintf(stderr, "lootrun: %s (see --help)\n", what.c_str());
    exitCode = 2;
    return std::nullopt;
  }
  auto bad = [&](const std::string& why) {
    std::fprintf(stderr, "lootrun: %s\n", why.c_str());
    exitCode = 2;
    return std::nullopt;
  };
  // A flag that was not given is skipped, since its empty text would be refused. Pointers are used
  // because ReadWhole stores the number in the flag itself.
  for (WholeFlag* f : {&frames, &seed, &map, &runs}) {
    if (!cli.count(f->name)) continue;
    if (std::string why = ReadWhole(*f); !why.empty()) return bad(why);
  }
  // Bounded so that the frame count derived from it fits its integer.
  if (cli.count("--seconds") && !(seconds >= 0 && seconds <= 1e9)) return bad("--seconds must be between 0 and 1000000000");
  // Written as a negated "in range" test so that NaN, which fails every comparison, is refused
  // too. It also guarantees a non-zero divisor for the frame count below.
  if (!(o.dt > 0 && o.dt <= 1)) return bad("--dt must be more than 0 and at most 1 second");
  // At the default step, 1000000 seconds is about 60 million frames and passes; 2000000 seconds is
  // about 120 million and is refused.
  if (cli.count("--seconds") && seconds / o.dt > static_cast<double>(kMaxRunFrames)) {
    char why[160];
    std::snprintf(why, sizeof why, "--seconds %g at --dt %g is more than %lld frames, the most a run has", seconds,
                  static_cast<double>(o.dt), static_cast<long long>(kMaxRunFrames));
    return bad(why);
  }
  if ((cli.count("--autoplay-runs") || cli.count("--shots")) && !o.autoplay) return bad("--autoplay-runs and --shots go with --autoplay");
  // The optionals are filled only when the flag was given, which keeps --map 0 distinct from no
  // map and --seed 0 distinct from a random seed.
  if (cli.count("--map")) o.map = static_cast<int>(map.value);
  if (cli.count("--frames")) o.frames = frames.value;
  if (cli.count("--seconds")) o.seconds = seconds;
  if (cli.count("--seed")) o.seed = static_cast<uint32_t>(seed.value);
  if (cli.count("--autoplay-runs")) o.autoplayRuns = static_cast<int>(runs.value);
  // Tests presence, not value: --frames 0 together with --seconds is refused as well.
  if (o.frames && o.seconds) return bad("give --frames or --seconds, not both");
  if (o.saveDir.empty()) o.saveDir = DefaultSaveDir();
  // The data folder must be settled before the next two defaults, which are built from it.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.settings.empty()) o.settings = o.dataDir + "/settings.json";
  if (o.adInventory.empty()) o.adInventory = o.dataDir + "/sandbox/inventory.json";
  exitCode = 0;
  return o;
}

namespace {
// --remote-config as given; else the settings' value, a file relative to the data folder.
std::string RemoteConfigSource(const AppOptions& o) {
  if (!o.remoteConfig.empty()) return o.remoteConfig;
  // RunApp skips the content load for scenes other than play and loading, so there may be no
  // settings to ask.
  if (!Settings::Loaded()) return "";
  const std::string& s = Settings::Current().remoteConfig;
  // rfind with position 0 is a prefix test. Web addresses and absolute paths pass unchanged, and
  // the empty check comes first so that s[0] is a real character.
  if (s.empty() || s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0 || s[0] == '/') return s;
  return Files::Join(o.dataDir, s);
}
}  // namespace

int RunApp(const AppOptions& o) {
  Application::productName = AppInfo::kProductName;
  Application::identifier = AppInfo::kIdentifier;
  Application::version = AppInfo::kVersion;
  if (!o.logFile.empty() && !Logging::SetNewFile(o.logFile)) {
    std::fprintf(stderr, "lootrun: cannot open the log file '%s'\n", o.logFile.c_str());
    return 2;
  }
  RegisterGameAssets();
  RegisterAppScene("GamePlay", BuildGamePlayScene);
  RegisterAppScene(LoadScene::kSceneName, BuildLoadScene);
  // The app opens on the loading screen, as on the phone; a map started straight away skips it.
  std::string sceneName = !o.scene.empty() ? o.scene : o.map ? "GamePlay" : LoadScene::kSceneName;
  // An explicit --scene wins over --map in choosing the start scene. An unknown name is refused
  // here, before content is loaded or a window opened.
  if (!SceneTable().count(sceneName)) {
    std::fprintf(stderr, "lootrun: no scene named '%s'\n", sceneName.c_str());
    return 2;
  }
  ScriptRunner script;
  script.watchOnly = o.autoplay;
  if (!o.script.empty()) {
    std::string err;
    if (!script.Load(o.script, err)) {
      std::fprintf(stderr, "lootrun: %s\n", err.c_str());
      return 2;
    }
  }

  // One seed feeds both the ad content and the game's Random, so a given --seed fixes both.
  const uint32_t seed = o.seed.value_or(static_cast<uint32_t>(std::random_device{}()));
  if (sceneName == "GamePlay" || sceneName == LoadScene::kSceneName) {
    std::string why;
    // The ad content is loaded only if the game content succeeded, and both report through the
    // same why.
    if (!LoadGameContent(o.dataDir, why) || !AdsSetup::LoadContent(o.dataDir, o.settings, o.adInventory, seed, why)) {
      std::fprintf(stderr, "lootrun: bad data: %s\n", why.c_str());
      return 2;
    }
  }
  Application::persistentDataPath() = o.saveDir;
  Application::dataPath() = o.dataDir;
  // Has to follow the content load, because RemoteConfigSource may read the settings.
  firebase::remote_config::FirebaseRemoteConfig::SetSource(RemoteConfigSource(o));
  if (o.offline) Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  AdInspector::openAtStart = o.adInspector;
  LoadScene::NewLaunch();
  Random::InitState(seed);
  // Declared outside the engine's block so that the store outlives everything in it that may still
  // use Prefs.
  PrefsStore prefs(o.saveDir);
  Prefs::Use(&prefs);
  // The quit request is process-wide, and a bot that finished its runs sets it; another RunApp in
  // the same process must not start with it.
  Application::ResetQuit();

  int rc = 0;
  {
    Engine engine;
    // The platform holds on to the engine's side of the run, so it is declared second and
    // destroyed first.
    Platform platform(engine, PlatformOptionsFor(o));
    for (auto& [name, builder] : SceneTable()) engine.RegisterScene(name, builder);
    if (platform.ok()) {
      engine.LoadScene(sceneName);
      Log("lootrun " + Application::version + ": scene '" + sceneName + "'");
      std::string why;
      if (o.map && !StartMapDirect(*o.map, why)) {
        std::fprintf(stderr, "lootrun: --map %d: %s\n", *o.map, why.c_str());
        rc = 2;
      } else {
        AutoPlay bot({o.autoplayRuns, o.shots, o.autoplayEveryMap});
        rc = RunFrames(engine, platform, o, o.script.empty() ? nullptr : &script, o.autoplay ? &bot : nullptr);
        Log("lootrun: ran " + std::to_string(Time::frameCount) + " frames");
      }
    } else {
      std::fprintf(stderr, "lootrun: cannot open a window: no display here (run with --headless, or set DISPLAY)\n");
      rc = 1;
    }
    // Runs whether or not a window opened, while the platform still exists, so scene objects are
    // torn down before it.
    engine.Clear();
  }
  // Save stands first in the condition so that it runs even after a failed run. A failed save
  // turns only a 0 into 1; an earlier error code is kept.
  if (!prefs.Save() && rc == 0) rc = 1;
  // Prefs holds a pointer to the local store, which dies when this function returns.
  Prefs::Use(nullptr);
  Logging::CloseFile();
  if (!o.logFile.empty()) {
    // Asked after the file is closed, so trouble met while closing can still be reported.
    if (std::string why = Logging::FileFailure(); !why.empty()) {
      std::fprintf(stderr, "lootrun: cannot write the log file '%s': %s\n", o.logFile.c_str(), why.c_str());
      if (rc == 0) rc = 1;
    }
  }
  return rc;
}

int LootrunMain(int argc, const char* const* argv) {
  int code = 0;
  auto o = ParseAppOptions(argc, argv, code);
  // No options does not mean failure: after --help the code is 0, after a bad flag 2.
  if (!o) return code;
  return RunApp(*o);
}
