// Whole runs against each boss kind, played through the touch screen on a small arena: the boss
// idles, patrols, notices the player, chases, attacks and lowers the HUD's health; a hidden
// player is not chased; two pan hits kill a weak boss and its gift sells; one hit turns the duck
// angry and it chases.
//
//   y 8 +--------------------------------------+
//       |                                  $$$ |     the arena: 14 x 8, no walls inside
//       |                      P1 (10,6)       |
//       |  start  pan    box                   |     boss at (10, 4), patrol P0/P1
//       |  (2,4)  (3.1,4) (5.6,4)   boss (10,4)  |
//       | [rcv]                P0 (10,2)       |
//       +--------------------------------------+
//
// The shipped data is copied to a temporary folder and maps 1 to 4 become this arena with a
// frog, a reaper, a ghost and a duck. Runs are fixed-step and seeded, so a script's timings hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "tests/support/GameRun.h"
#include "tests/support/Paths.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const char* kKinds[] = {"frog", "reaper", "ghost", "duck"};  // maps 1 to 4

struct Tuning {
  std::vector<std::pair<float, float>> patrol{{10, 2}, {10, 6}};
  float health = 2;
};

json Arena(const std::string& name, const std::string& kind, const Tuning& t) {
  json patrol = json::array();
  for (auto [x, y] : t.patrol) patrol.push_back({x, y});
  json boss = {{"kind", kind},
               {"pos", {10, 4}},
               {"patrol", patrol},
               {"health", t.health},
               {"speedPatrol", 1.2},
               {"speedChase", 2.0},
               {"damage", 20},
               {"coinDie", 40},
               {"timeIdle", 1.0},
               {"timeChase", 6.0},
               {"timeRunAttack", 1.0},
               {"timeDelayChase", 2.0},
               {"workRange", 3.0},
               {"attackRange", 1.0}};
  if (kind == "duck") boss["distanceWait"] = 1.6;
  return {{"name", name},
          {"size", {14, 8}},
          {"player", {2, 4}},
          {"walls", json::array()},
          {"receiver", {{"rect", {0.4, 0.4, 2, 1.2}}, {"drop", {1.4, 1.0}}}},
          {"items",
           {{{"kind", "melee"}, {"type", 22}, {"pos", {3.1, 4}}, {"durability", 3}, {"sprite", "pan"}},
            {{"kind", "hide"}, {"type", 40}, {"pos", {5.6, 4}}, {"slots", 4}, {"sprite", "box"}},
            {{"kind", "coin"}, {"type", 1}, {"pos", {13, 7}}, {"coin", 600}, {"sprite", "gold_bar"}}}},
          {"bosses", {boss}}};
}

class BossRun : public GameRun {
 protected:
  /// Maps 1 to 4 become the arena with a frog, a reaper, a ghost and a duck, tuned by `t`.
  void Make(const Tuning& t = {}) {
    fs::copy(DataDir(), dir / "data", fs::copy_options::recursive);
    std::ifstream in(dir / "data" / "maps.json");
    json cat = json::parse(in);
    for (json& e : cat["maps"]) {
      const int id = e["idMap"];
      if (id >= 1 && id <= 4) std::ofstream(dir / "data" / "maps" / (e["template"].get<std::string>() + ".json"))
                                  << Arena(e["template"], kKinds[id - 1], t).dump(1);
    }
  }
  static int MapOf(const std::string& kind) {
    for (int i = 0; i < 4; ++i)
      if (kind == kKinds[i]) return i + 1;
    return 1;
  }
  /// Plays `script` on the arena of `kind`; true when every expectation held.
  bool Run(const std::string& kind, const std::string& script) {
    std::vector<std::string> args = Script(script);
    for (const std::string& a : {std::string("--map"), std::to_string(MapOf(kind)), std::string("--data-dir"), (dir / "data").string()})
      args.push_back(a);
    return GameRunner::Run(args, 7) == 0;
  }
  std::string Shot(const std::string& name) const { return "screenshot " + (dir / (name + ".png")).string() + "\n"; }
  std::string Dump(const std::string& name) const { return "dump " + (dir / (name + ".json")).string() + "\n"; }

  /// The boss's fields in a script's expectation.
  static std::string Boss(const std::string& kind, int map) {
    const char* component = kind == "duck" ? "BossDuck" : "BossNormal";
    return "objects[\"WorldSpace/Map_map_" + std::to_string(map) + "/Bosses/Boss_0_" + kind + "\"].components." + component;
  }
  static std::string Player(int map) {
    return "objects[\"WorldSpace/Map_map_" + std::to_string(map) + "/Player\"].components.PlayerManager";
  }
  /// Holds the joystick towards (dx, dy) for `seconds`.
  static std::string Walk(float dx, float dy, float seconds) {
    std::ostringstream s;
    s << "down 170,160\nmove " << 170 + dx * 60 << "," << 160 + dy * 60 << "\nwait " << seconds
      << "\nup " << 170 + dx * 60 << "," << 160 + dy * 60 << "\nframes 2\n";
    return s.str();
  }
};

std::string Expect(const std::string& path, const std::string& rest) { return "expect " + path + rest + "\n"; }

TEST_F(BossRun, EachKindIdlesPatrolsNoticesChasesAndStrikes) {
  Make();
  for (const char* kind : {"frog", "reaper", "ghost"}) {
    SCOPED_TRACE(kind);
    const std::string b = Boss(kind, MapOf(kind)), p = Player(MapOf(kind));
    std::string s = "wait 0.5\n" + Expect(b, ".state == IDLE") + "wait 1.0\n" + Expect(b, ".state == PATROL") +
                    Walk(1, 0, 2.0f) + Expect(b, ".state == CHASE") + "wait 0.5\n" + Expect(b, ".state == ATTACK") +
                    "wait 0.6\n" + Expect(p, ".health == 80") + Shot(std::string("strike_") + kind) + "wait 1.8\n" +
                    Expect("objects[\"Canvas/UiPlay\"].components.UiPlay", ".txtHealth == \"80/<color=green>100</color>\"");
    EXPECT_TRUE(Run(kind, s));
  }
}

TEST_F(BossRun, AHiddenPlayerIsNotChased) {
  Make({{{10, 4}, {6.6f, 4}}, 2});  // the frog walks up to the hiding box
  const std::string b = Boss("frog", 1), p = Player(1);
  const std::string walk = "wait 0.2\n" + Walk(1, 0, 1.15f);
  // Out in the open, the frog notices the player by the box...
  EXPECT_TRUE(Run("frog", walk + "wait 1.2\n" + Expect(b, ".state == CHASE")));
  // ...hidden in it, never.
  std::string s = walk + "tap Canvas/UiPlay/Click\nwait 0.2\n" + Expect(p, ".isHidden == true");
  for (int i = 0; i < 12; ++i) {
    s += "wait 0.5\n" + Expect(b, ".state != CHASE");
    if (i == 5) s += Expect("game.map.bosses[0].pos[0]", " < 7") + Shot("hidden");  // a step from the box
  }
  EXPECT_TRUE(Run("frog", s));
}

TEST_F(BossRun, TwoPanHitsKillAWeakBossAndItsGiftSells) {
  Make({{{10, 4}, {11.5f, 4}}, 2});  // the frog comes along the player's row
  const std::string b = Boss("frog", 1), hud = "objects[\"Canvas/UiPlay\"].components.UiPlay";
  const std::string gift = "objects[\"WorldSpace/Map_map_1/ItemsOut/Gift\"]";
  std::string s = "wait 0.2\n" + Walk(1, 0, 0.35f) + "tap Canvas/UiPlay/Click\nwait 0.3\n" + Expect(hud, ".eStateClick == AttackMelee") +
                  Walk(1, 0, 2.0f) + "wait 0.6\n" + "tap Canvas/UiPlay/Click\nwait 1.1\n" + Expect(b, ".health == 1") +
                  "tap Canvas/UiPlay/Click\nwait 0.6\n" + Expect("objects[\"WorldSpace/Map_map_1/Bosses/Boss_0_frog\"]", ".active == false") +
                  Expect(gift, ".components.ItemInGame.coinItem == 40") + Shot("gift") + "wait 0.6\n" +
                  "tap Canvas/UiPlay/Drop\nwait 0.6\n" + "tap Canvas/UiPlay/Click\nwait 0.4\n" +
                  Expect(Player(1), ".itemPick[0] == Gift") + Walk(-0.94f, -0.34f, 2.95f) + "wait 2.5\n" +
                  Expect(hud, ".coinCurrent == 40") + Shot("sold");
  EXPECT_TRUE(Run("frog", s));
}

TEST_F(BossRun, OneHitTurnsTheDuckAngryAndItChases) {
  Make({{{10, 4}, {11.5f, 4}}, 100});
  const std::string b = Boss("duck", 4), p = Player(4);
  const std::string rig = "objects[\"WorldSpace/Map_map_4/Bosses/Boss_0_duck/Body\"].components.SkeletonAnimation";
  std::string s = "wait 1.5\n" + Expect(b, ".state == PATROL") + Walk(1, 0, 1.8f) + "wait 0.5\n" +
                  Expect(b, ".phase2 == false") + Expect(rig, ".data == duck") + Shot("duck_calm") + "key Space\nframes 2\n" +
                  Expect(b, ".phase2 == true") + "wait 0.8\n" + Expect(rig, ".data == duck_angry") + Expect(b, ".state == CHASE") +
                  Shot("duck_angry") + "wait 2\n" + Expect(p, ".health < 100");
  EXPECT_TRUE(Run("duck", s));
}

}  // namespace
