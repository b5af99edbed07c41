#include "app/App.h"

#include <CLI/CLI.hpp>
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
#include "game/scenes/GameScenes.h"

namespace {
std::map<std::string, std::function<void()>>& SceneTable() {
  static std::map<std::string, std::function<void()>> t{{"Empty", [] {}}, {"sandbox", BuildSandboxScene}};
  return t;
}
}  // namespace

void RegisterAppScene(const std::string& name, std::function<void()> builder) { SceneTable()[name] = std::move(builder); }

std::string DefaultSaveDir() {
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

std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, int& exitCode) {
  AppOptions o;
  CLI::App cli{"Loot Run: sneak in, grab the loot, sell it, get out."};
  int64_t frames = -1;
  double seconds = -1;
  int64_t seed = -1;
  // The parser reads an empty text as 0: `--map ''` would start map 0 instead of being refused.
  const CLI::Validator given([](std::string& v) { return v.empty() ? std::string("needs a value") : std::string(); }, "VALUE");
  cli.add_flag("--headless", o.headless, "Run without a window");
  cli.add_option("--renderer", o.renderer, "What draws the window: auto (accelerated where the machine has it), accelerated or software")
      ->check(CLI::IsMember({"auto", "accelerated", "software"}));
  cli.add_option("--frames", frames, "Number of frames to run, then exit")->check(given);
  cli.add_option("--seconds", seconds, "Seconds of game time to run, then exit")->check(given);
  cli.add_option("--dt", o.dt, "Seconds per frame of a fixed-step run (default 1/60)")->check(given);
  cli.add_option("--seed", seed, "Seed of the random generator")->check(given);
  cli.add_option("--save-dir", o.saveDir, "Folder of the saved preferences");
  cli.add_option("--data-dir", o.dataDir, "Folder of the game's data files");
  cli.add_option("--log", o.logFile, "Also write the log to this file");
  cli.add_option("--scene", o.scene, "Start into this scene");
  cli.add_flag("--offline", o.offline, "Behave as if there were no internet connection");
  int map = -1;
  cli.add_option("--map", map, "Start straight into map N in play, without the booster popup (also locked maps)")->check(given);
  cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file (also headless)");
  cli.add_option("--script", o.script, "Play this input script (see docs/SCRIPT.md)");
  cli.add_option("--dump-state", o.dumpState, "Write a JSON snapshot of the game at the end");
  cli.add_flag("--autoplay", o.autoplay, "A bot plays: the newest open map, loot to the receiver, away from bosses");
  cli.add_option("--autoplay-runs", o.autoplayRuns, "With --autoplay: quit after this many runs");
  cli.add_option("--shots", o.shots, "With --autoplay: write screenshots of the home screen, the booster popup, play, the door and the win popup to this folder");
  cli.add_option("--settings", o.settings, "Settings file: ad ids, keys, addresses (default <data-dir>/settings.json)");
  cli.add_option("--ad-inventory", o.adInventory, "Inventory of the sandbox ad networks (default <data-dir>/sandbox/inventory.json)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", cli.help().c_str());
    exitCode = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
    std::fprintf(stderr, "lootrun: %s (see --help)\n", what.c_str());
    exitCode = 2;
    return std::nullopt;
  }
  auto bad = [&](const char* why) {
    std::fprintf(stderr, "lootrun: %s\n", why);
    exitCode = 2;
    return std::nullopt;
  };
  if (cli.count("--frames") && frames < 0) return bad("--frames must be 0 or more");
  // Bounded so that the frame count derived from it fits its integer.
  if (cli.count("--seconds") && !(seconds >= 0 && seconds <= 1e9)) return bad("--seconds must be between 0 and 1000000000");
  if (!(o.dt > 0 && o.dt <= 1)) return bad("--dt must be more than 0 and at most 1 second");
  if (cli.count("--seed") && (seed < 0 || seed > 4294967295LL)) return bad("--seed must be between 0 and 4294967295");
  if (cli.count("--map") && map < 0) return bad("--map must be 0 or more");
  if (o.autoplayRuns < 0) return bad("--autoplay-runs must be 0 or more");
  if ((cli.count("--autoplay-runs") || cli.count("--shots")) && !o.autoplay) return bad("--autoplay-runs and --shots go with --autoplay");
  if (o.autoplay && !o.script.empty()) return bad("give --autoplay or --script, not both");
  if (map >= 0) o.map = map;
  if (frames >= 0) o.frames = frames;
  if (seconds >= 0) o.seconds = seconds;
  if (seed >= 0) o.seed = static_cast<uint32_t>(seed);
  if (o.frames && o.seconds) return bad("give --frames or --seconds, not both");
  if (o.saveDir.empty()) o.saveDir = DefaultSaveDir();
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.settings.empty()) o.settings = o.dataDir + "/settings.json";
  if (o.adInventory.empty()) o.adInventory = o.dataDir + "/sandbox/inventory.json";
  exitCode = 0;
  return o;
}

int RunApp(const AppOptions& o) {
  Application::productName = AppInfo::kProductName;
  Application::identifier = AppInfo::kIdentifier;
  Application::version = AppInfo::kVersion;
  if (!o.logFile.empty() && !Logging::SetFile(o.logFile)) {
    std::fprintf(stderr, "lootrun: cannot open the log file '%s'\n", o.logFile.c_str());
    return 2;
  }
  RegisterGameAssets();
  RegisterAppScene("GamePlay", BuildGamePlayScene);
  std::string sceneName = o.scene.empty() ? "GamePlay" : o.scene;
  if (!SceneTable().count(sceneName)) {
    std::fprintf(stderr, "lootrun: no scene named '%s'\n", sceneName.c_str());
    return 2;
  }
  ScriptRunner script;
  if (!o.script.empty()) {
    std::string err;
    if (!script.Load(o.script, err)) {
      std::fprintf(stderr, "lootrun: %s\n", err.c_str());
      return 2;
    }
  }

  const uint32_t seed = o.seed.value_or(static_cast<uint32_t>(std::random_device{}()));
  if (sceneName == "GamePlay") {
    std::string why;
    if (!LoadGameContent(o.dataDir, why) || !AdsSetup::LoadContent(o.dataDir, o.settings, o.adInventory, seed, why)) {
      std::fprintf(stderr, "lootrun: bad data: %s\n", why.c_str());
      return 2;
    }
  }
  Application::persistentDataPath() = o.saveDir;
  Application::dataPath() = o.dataDir;
  if (o.offline) Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  Random::InitState(seed);
  PrefsStore prefs(o.saveDir);
  Prefs::Use(&prefs);
  Application::ResetQuit();

  int rc = 0;
  {
    Engine engine;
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
        AutoPlay bot({o.autoplayRuns, o.shots});
        rc = RunFrames(engine, platform, o, o.script.empty() ? nullptr : &script, o.autoplay ? &bot : nullptr);
        Log("lootrun: ran " + std::to_string(Time::frameCount) + " frames");
      }
    } else {
      std::fprintf(stderr, "lootrun: cannot open a window: no display here (run with --headless, or set DISPLAY)\n");
      rc = 1;
    }
    engine.Clear();
  }
  if (!prefs.Save() && rc == 0) rc = 1;
  Prefs::Use(nullptr);
  Logging::CloseFile();
  return rc;
}

int LootrunMain(int argc, const char* const* argv) {
  int code = 0;
  auto o = ParseAppOptions(argc, argv, code);
  if (!o) return code;
  return RunApp(*o);
}
