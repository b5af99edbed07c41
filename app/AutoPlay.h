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
//   a run         follows the guide arrow to loot, picks it up (a cart first when the map has one),
//                 carries it to the receiver, and hides from or keeps away from a boss that comes
//                 close; walks around walls along the map's path grid; steps past an item whose
//                 pick-up a nearer hiding spot takes from the button; leaves a run for home after
//                 ten minutes. A boss that stays by its
//                 hiding spot (a waiting duck never leaves a hidden player) is run from after a while
//
// With a shots folder it writes one screenshot of each moment worth showing, the first time it
// happens: home.png, booster.png, play.png, door.png, win.png.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

class Platform;
class GameObject;
class ItemInGame;
class Button;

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
  void Say(const std::string& what);
  void Shot(Platform& p, const std::string& name);

  AutoPlayOptions o_;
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
  int runsEnded_ = 0, wins_ = 0;
  float playFor_ = 0, doorFor_ = 0, winFor_ = 0, homeFor_ = 0, boosterFor_ = 0;
  std::map<std::string, bool> shotTaken_;
  std::vector<std::string> shotsDue_;
  std::string doing_;
};
