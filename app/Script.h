#pragma once
// The --script driver: a text file of commands played against the running game, one frame at a
// time (format: docs/SCRIPT.md). Input goes through the scripted input backend, so a script
// exercises the same event path as a finger.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

class Platform;

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  int pointerId = 0;
};

class ScriptRunner {
 public:
  /// The largest script file read (a generated tutorial run is a few kilobytes).
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
  /// While the bot plays (--autoplay) a script watches: Parse refuses the commands of a hand
  /// (tap, press, drag, down, move, up, key, type, ad) with a one-line reason.
  bool watchOnly = false;
  /// Parses a script; false with `error` ("FILE:LINE: reason") on a malformed line.
  bool Load(const std::string& path, std::string& error);
  bool Parse(const std::string& text, const std::string& name, std::string& error);

  /// Before each frame: issues the input of the commands now due.
  void BeforeTick(Platform& platform, float dt);
  /// After each frame: screenshots, dumps and expectations now due.
  void AfterTick(Platform& platform);

  bool done() const { return pc_ >= commands_.size() && !busy_; }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  size_t size() const { return commands_.size(); }

  /// The screen point of a target: "X,Y" in pixels from the lower-left corner, or an object path
  /// (the centre of its rect, or of its world position through the main camera).
  static bool ResolvePoint(const std::string& target, Vector2& out, std::string& error);

 private:
  void Fail(const ScriptCommand& c, const std::string& why);
  /// screenshot, dump or expect, on the state as it stands.
  void Observe(Platform& p, const ScriptCommand& c);
  std::string where(const ScriptCommand& c) const { return name_ + ":" + std::to_string(c.line); }

  std::string name_;
  std::vector<ScriptCommand> commands_;
  size_t pc_ = 0;
  // The command in progress (waits, holds, drags span frames).
  bool busy_ = false;
  float elapsed_ = 0;
  float duration_ = 0;
  int framesLeft_ = 0;
  Vector2 from_, to_;
  int phase_ = 0;
  std::vector<ScriptCommand> afterTick_;  // observations waiting for the first frame
  long long framesRun_ = 0;
  bool failed_ = false;
  std::string failure_;
};
