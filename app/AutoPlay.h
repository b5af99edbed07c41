#pragma once
// The --autoplay bot: it plays the game as a person would, through the same input path as a finger
// (joystick drags, taps on buttons and cards), reading only what the screen shows a player.
//
//   home screen   starts the newest open map (so one run plays the maps in order), or with everyMap
//                 the open maps in turn
//   popups        presses continue: play on the booster popup, revive, continue, tap to continue,
//                 resume; closes full-screen ads once they let it
//   the tutorial  reads each text, then taps the button the tutorial's arrow points at or walks to
//                 the spot on the map its arrow stands over
//   a run         one intent at a time: loot, a cart, selling at the receiver, or following the
//                 guide arrow when no loot is in sight; the target chosen is kept until it is had
//                 or gone (a boss that keeps guarding it has it left for a while). A boss that
//                 comes close is hidden from or run from, to the floor the player reaches well
//                 before any boss does, with room around it; a boss that stays by its hiding spot
//                 is run from after a while. Steps past an item whose pick-up a nearer hiding spot
//                 takes from the button; leaves a run for home after ten minutes. Walks around
//                 walls along the map's path grid (the floor plan a player learns).
//
// What it sees is what the screen shows: items and bosses within the camera's view (an item once
// seen is remembered where it lay), the guide arrow's direction, the HUD's buttons. A duck that
// has not been hit only follows, so it is no danger.
//
// With a shots folder it writes one screenshot of each moment worth showing, the first time it
// happens: home.png, booster.png, play.png, door.png, win.png.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

class Platform;
class GameObject;
class ItemInGame;
class Button;
class MapController;

struct AutoPlayOptions {
  int runs = 0;        ///< quit after this many runs have ended back home; 0 plays on
  std::string shots;   ///< folder of the screenshots; empty for none
  /// Play the open maps in turn, the one after the map played last, instead of the newest (a long
  /// run from a record with every map open then plays every map, whatever it wins).
  bool everyMap = false;
};

class AutoPlay {
 public:
  explicit AutoPlay(AutoPlayOptions options) : o_(std::move(options)) {}

  /// Before each frame: looks at the game and issues this frame's input.
  void BeforeTick(Platform& platform, float dt);
  /// After each frame: the screenshots now due.
  void AfterTick(Platform& platform);

  int runsEnded() const { return runsEnded_; }
  int wins() const { return wins_; }
  /// What the bot is doing now, in a few words (for the log).
  const std::string& doing() const { return doing_; }

 private:
  // One finger: a tap takes a press frame and a release frame.
  void Tap(Platform& p, Vector2 screen);
  bool TapWidget(Platform& p, const Object* widget);
  void Steer(Platform& p, Vector2 dir);
  void StopSteering(Platform& p);
  bool Popups(Platform& p);
  bool AdOnScreen(Platform& p);
  void Home(Platform& p);
  void Run(Platform& p, float dt);
  /// The tutorial's turn of a run; false when no tutorial runs.
  bool Tutorial(Platform& p, float dt, Vector3 pos);
  bool Goal(Vector3& goal, bool& pressWhenNear, ItemInGame*& want);
  Vector2 PathDirection(Vector3 from, Vector3 to);
  std::vector<GridCell> Search(const GridGraph& g, GridCell start, GridCell goal) const;
  std::vector<float> Spread(const GridGraph& g, const std::vector<GridCell>& sources) const;
  /// A place to run to from the bosses seen; false when there is none better than running away.
  bool Escape(Vector3 from, Vector3& to);
  void Say(const std::string& what);
  void Shot(Platform& p, const std::string& name);

  // What the bot is after in a run (the fleeing and hiding are decided each frame).
  enum class Intent { Loot, Cart, Sell, Explore };
  static double Now();
  /// A new run: nothing seen yet.
  void Forget();

  AutoPlayOptions o_;
  Intent intent_ = Intent::Loot;
  Ref<ItemInGame> target_;                      // the item gone for, kept until had or gone
  std::set<const ItemInGame*> seen_;            // items once on screen (compared, never read)
  std::map<const ItemInGame*, double> skipUntil_;  // items a boss kept guarding, left until then
  float deadStick_ = 0;
  struct Seen {
    Vector2 pos;
    double at = 0;
  };
  std::map<const void*, Seen> lastSeen_;  // where each boss was last on screen (keys compared, never read)
  const void* waitTarget_ = nullptr;  // the target waitedFor_ counts for (compared, never read)
  Ref<MapController> mapSeen_;  // the map the seen things belong to
  int tapPhase_ = 0;  // 1: pressed, release next frame; 2: dragging from dragFrom_ to tapAt_
  Vector2 tapAt_, dragFrom_;
  int dragFrame_ = 0;
  bool steering_ = false;
  Vector2 stickBase_;
  float wait_ = 0;           // seconds before the next decision on a screen
  float sinceDecision_ = 0;  // a run: seconds since the path was planned
  std::vector<Vector2> path_;
  Vector3 pathGoal_;
  Vector3 lastPos_;
  float stuckFor_ = 0, unstickFor_ = 0;
  Vector2 unstickDir_;
  float hiddenFor_ = 0;
  float standFor_ = 0;   // seconds the nearest boss has stood still
  float noHideFor_ = 0;  // seconds before it takes a hiding spot again, after leaving one it waited out
  int lastMap_ = -1;     // the map it started last
  float runFor_ = 0;      // seconds of play in this run
  bool givingUp_ = false; // the pause popup was opened to leave the run
  float pickBlocked_ = 0; // seconds the item it came for has been in reach while the button offered else
  std::string readText_;  // the tutorial's text as last seen
  float readFor_ = 0;     // seconds it has stood still
  bool fleeing_ = false;
  float atReceiver_ = 0;
  float closingAvg_ = 0, calmFor_ = 0, waitedFor_ = 0;
  const void* lastBoss_ = nullptr;
  Vector3 lastBossPos_;
  std::vector<Vector2> bosses_;
  float traceFor_ = 0;
  float adUp_ = 0;
  bool inRun_ = false;
  int runsEnded_ = 0, wins_ = 0, runMap_ = -1, winsBefore_ = 0;
  float playFor_ = 0, doorFor_ = 0, winFor_ = 0, homeFor_ = 0, boosterFor_ = 0;
  std::map<std::string, bool> shotTaken_;
  std::vector<std::string> shotsDue_;
  std::string doing_;
};
