/*
 * Turns a text script into commands and plays them into a running engine, frame by frame. Parse
 * checks the form of the lines up front, so BeforeTick can convert numbers and key names without
 * testing them again; objects are looked up only when their command runs. BeforeTick goes before
 * an engine step and AfterTick behind it. Between calls, `pc_` marks the current command and
 * `busy_` says that it is still going on. Pointer and key commands go to the platform's scripted
 * input, device and ad commands to AdSandbox, and checks and captures to Observe. The first
 * failure ends the script.
 */
#include "app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/App.h"
#include "engine/backend/Platform.h"
#include "engine/debug/JsonPath.h"
#include "engine/debug/StateDump.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/sandbox/AdSandbox.h"

namespace {
// Splits a line into words; "double quotes" keep spaces; # starts a comment outside quotes.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only at the start of a word, so "a#b" stays one word while "a #b" leaves just "a".
    if (c == '#') break;
    if (c == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          w += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        w += line[i++];
      }
      if (!closed) {
        err = "unclosed quote";
        return false;
      }
      // Added even when empty, so "" counts as an argument.
      out.push_back(w);
      continue;
    }
    size_t j = i;
    // A word runs to the next space, except inside ["…"] of a path.
    int bracket = 0;
    // Follows quotes inside brackets so that a ] or a space in a key does not end the word: a["x]
    // y"].b is one word. Unlike the quotes around a whole word, these stay in the text for the
    // path's own parser.
    bool inQuote = false;
    while (j < line.size()) {
      char d = line[j];
      if (d == '"' && bracket > 0) inQuote = !inQuote;
      else if (!inQuote && d == '[') ++bracket;
      else if (!inQuote && d == ']') --bracket;
      else if (!inQuote && bracket <= 0 && (d == ' ' || d == '\t' || d == '\r')) break;
      ++j;
    }
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return true;
}

// Takes the whole text or nothing: "1.5x" fails because the parse stops at the x, and "1e99" fails
// because it becomes infinity. `v` is written even when the result is false.
bool ToFloat(const std::string& s, float& v) {
  char* end = nullptr;
  v = std::strtof(s.c_str(), &end);
  return !s.empty() && end && *end == 0 && std::isfinite(v);
}

// Script numbers become frame counts, pointer ids and durations: each is checked against a range
// before any conversion, so "frames 1e30" is a reason, not an undefined cast or a run without end.
constexpr float kMaxSeconds = 86400;        // a wait, hold or drag of a day at most
constexpr long long kMaxFrames = kMaxRunFrames;  // as many as a whole run may have
constexpr int kMaxPointerId = 99;

// A whole number from `lo` to `hi`, or a reason.
bool ToWhole(const std::string& s, long long lo, long long hi, long long& v, std::string& why) {
  why = "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  // The smallest 64-bit number takes 20 characters with its sign, so anything longer is refused
  // unread.
  if (s.empty() || s.size() > 20) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  v = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end && *end == 0 && v >= lo && v <= hi;
}

bool ToSeconds(const std::string& s, float& v) { return ToFloat(s, v) && v >= 0 && v <= kMaxSeconds; }

// Splits off the root's name: "Canvas/Panel/Clicks" looks for a root "Canvas" and then for
// "Panel/Clicks" under it. When several roots share the name, the search goes on until one has the
// rest of the path. The active scene comes before the persistent one, and roots about to be
// destroyed are passed over.
GameObject* FindByPath(const std::string& path) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  std::string first = path.substr(0, path.find('/'));
  std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
  for (Scene* s : {e->ActiveScene(), e->PersistentScene()}) {
    if (!s) continue;
    for (GameObject* g : s->GetRootGameObjects()) {
      if (g->name != first || g->IsDestroyPending()) continue;
      if (rest.empty()) return g;
      if (Transform* t = g->transform().Find(rest)) return t->gameObject();
    }
  }
  return nullptr;
}

// How many arguments a command takes, not counting id= words. The table is also the list of known
// commands: a new one needs a row here as well as its handling in BeforeTick or Observe.
struct Arity {
  const char* verb;
  size_t min, max;
};
const Arity kVerbs[] = {{"wait", 1, 1}, {"frames", 1, 1}, {"tap", 1, 1}, {"press", 1, 2}, {"drag", 3, 3},
                        {"down", 1, 1}, {"move", 1, 1}, {"up", 1, 1}, {"key", 1, 1}, {"type", 1, 1},
                        {"screenshot", 1, 1}, {"dump", 1, 1}, {"expect", 2, 3}, {"log", 1, 1},
                        {"background", 0, 0}, {"foreground", 0, 0}, {"offline", 0, 0}, {"online", 0, 0}, {"ad", 1, 1}};

// The commands of a player's hand on the screen or the keys (an ad's button too). Network and
// background are the device's doing, so a watching script may still use them.
bool IsHand(const std::string& verb) {
  for (const char* v : {"tap", "press", "drag", "down", "move", "up", "key", "type", "ad"})
    if (verb == v) return true;
  return false;
}

// The device's side of a run (the sandbox): the app sent away and back, the network, the player's
// hand on a full-screen ad. False when there was nothing to act on.
bool DeviceAction(const ScriptCommand& c) {
  AdSandbox* s = AdSandbox::Current();
  if (!s) return false;
  // The four commands without arguments must be dealt with first, because the branches after them
  // read args[0]. What is left is "ad", whose single argument Parse has checked.
  if (c.verb == "background" || c.verb == "foreground") s->SetBackground(c.verb == "background");
  else if (c.verb == "offline" || c.verb == "online") s->SetOffline(c.verb == "offline");
  else if (c.args[0] == "click") return s->Click();
  else if (c.args[0] == "form") {
    // Asks before closing, so a script that expects a form fails when none is up instead of
    // passing unnoticed.
    if (!s->FormUp()) return false;
    s->CloseForm();
  } else {  // close, skip: the overlay's one button, before the ad's end a skip
    if (!s->FullScreenUp()) return false;
    s->CloseFullScreen();
  }
  return true;
}
}  // namespace

// Tries "640,360" as a point first; when either half is not a number, the whole text is taken as
// an object's path. A UI object gives the centre of its rectangle, and a world object its position
// seen through the main camera.
bool ScriptRunner::ResolvePoint(const std::string& target, Vector2& out, std::string& err) {
  float x = 0, y = 0;
  if (auto comma = target.find(','); comma != std::string::npos && ToFloat(target.substr(0, comma), x) &&
                                     ToFloat(target.substr(comma + 1), y)) {
    out = {x, y};
    return true;
  }
  Canvas::ForceUpdateCanvases();  // a scene built this frame has not been laid out yet
  GameObject* g = FindByPath(target);
  if (!g) {
    err = "no object at '" + target + "'";
    return false;
  }
  if (!g->activeInHierarchy()) {
    err = "'" + target + "' is not active";
    return false;
  }
  if (auto* rt = g->GetComponent<RectTransform>()) {
    Rect r = rt->WorldRect();
    out = r.center();
    return true;
  }
  Camera* cam = Camera::main();
  if (!cam) {
    err = "'" + target + "' is a world object and there is no camera";
    return false;
  }
  Vector3 s = cam->WorldToScreenPoint(g->transform().position());
  out = {s.x, s.y};
  return true;
}

bool ScriptRunner::Load(const std::string& path, std::string& error) {
  std::string why;
  auto text = Files::Read(path, &why, kMaxFileBytes);
  if (!text) {
    error = "cannot read the script '" + path + "' (" + why + ")";
    return false;
  }
  return Parse(*text, path, error);
}

// Stops at the first bad line with its name and number. The commands before that line are then
// already in the list, so a script is to be played only after true.
bool ScriptRunner::Parse(const std::string& text, const std::string& name, std::string& error) {
  name_ = name;
  commands_.clear();
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::vector<std::string> words;
    std::string err;
    if (!Tokenize(line, words, err)) {
      error = name + ":" + std::to_string(n) + ": " + err;
      return false;
    }
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = n;
    c.verb = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
      // Picked out wherever it stands in the line and not counted as an argument: "tap id=2
      // Canvas/Play" has one argument and pointer 2. Quotes do not prevent this, since Tokenize
      // has already removed them.
      if (words[i].rfind("id=", 0) == 0) {
        long long id = 0;
        std::string why;
        if (!ToWhole(words[i].substr(3), 0, kMaxPointerId, id, why)) {
          error = name + ":" + std::to_string(n) + ": bad pointer id '" + words[i] + "': " + why;
          return false;
        }
        c.pointerId = static_cast<int>(id);
      } else {
        c.args.push_back(words[i]);
      }
    }
    const Arity* a = nullptr;
    for (auto& v : kVerbs)
      if (c.verb == v.verb) a = &v;
    if (!a) {
      error = name + ":" + std::to_string(n) + ": unknown command '" + c.verb + "'";
      return false;
    }
    // Has to come before the checks below, which read args[0] to args[2] without looking at the
    // count.
    if (c.args.size() < a->min || c.args.size() > a->max) {
      error = name + ":" + std::to_string(n) + ": '" + c.verb + "' takes " + std::to_string(a->min) +
              (a->max != a->min ? " to " + std::to_string(a->max) : "") + " argument(s)";
      return false;
    }
    float f = 0;
    bool numeric = true;
    // Only tests the duration; BeforeTick converts the text again when the command starts.
    if (c.verb == "wait") numeric = ToSeconds(c.args[0], f);
    if (c.verb == "press" && c.args.size() == 2) numeric = ToSeconds(c.args[1], f);
    if (c.verb == "drag") numeric = ToSeconds(c.args[2], f);
    if (!numeric) {
      error = name + ":" + std::to_string(n) + ": '" + c.verb + "' needs a duration from 0 to " +
              std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
      return false;
    }
    if (c.verb == "frames") {
      long long count = 0;
      std::string why;
      if (!ToWhole(c.args[0], 0, kMaxFrames, count, why)) {
        error = name + ":" + std::to_string(n) + ": 'frames' count " + why;
        return false;
      }
    }
    // watchOnly is read here and not during the run, so it must be set before the script is
    // parsed.
    if (watchOnly && IsHand(c.verb)) {
      error = name + ":" + std::to_string(n) + ": '" + c.verb +
              "' is refused: the bot plays (--autoplay), so the script only watches (wait, frames, screenshot, dump, expect, log)";
      return false;
    }
    if (c.verb == "key" && KeyFromName(c.args[0]) == KeyCode::None) {
      error = name + ":" + std::to_string(n) + ": unknown key '" + c.args[0] + "'";
      return false;
    }
    if (c.verb == "ad" && c.args[0] != "close" && c.args[0] != "skip" && c.args[0] != "click" && c.args[0] != "form") {
      error = name + ":" + std::to_string(n) + ": ad takes close, skip, click or form";
      return false;
    }
    // With two arguments only exists and missing make sense. The operator of the longer form is
    // not looked at until Compare gets it.
    if (c.verb == "expect" && c.args.size() == 2 && c.args[1] != "exists" && c.args[1] != "missing") {
      error = name + ":" + std::to_string(n) + ": expect PATH OP VALUE (or PATH exists / PATH missing)";
      return false;
    }
    commands_.push_back(std::move(c));
  }
  pc_ = 0;
  busy_ = false;
  return true;
}

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
  // Keeps the first reason; later ones are often only its results.
  if (failed_) return;
  failed_ = true;
  failure_ = where(c) + ": " + why;
  LogError("script: " + failure_);
  pc_ = commands_.size();
  busy_ = false;
}

// In this loop `continue` goes on to the next command within the same frame, while `return` lets
// the engine take its step first. Choosing between them decides how many frames a command costs.
void ScriptRunner::BeforeTick(Platform& p, float dt) {
  ScriptedInput* in = p.scripted();
  if (failed_ || !in) return;
  // Commands run in order; the ones that take no time run together before this frame.
  while (true) {
    if (busy_) {
      const ScriptCommand& c = commands_[pc_];
      elapsed_ += dt;
      if (c.verb == "wait") {
        // The small margin absorbs rounding in the summed steps. With steps of 1/60, "wait 0.05"
        // starts at 0 and is over three calls later, so three engine steps pass.
        if (elapsed_ + 1e-6f >= duration_) busy_ = false, ++pc_;
        else return;
        continue;
      }
      if (c.verb == "frames") {
        // "frames 3" returns once when it starts and again at 2 and 1, then goes on at 0: exactly
        // three steps.
        if (--framesLeft_ <= 0) busy_ = false, ++pc_;
        else return;
        continue;
      }
      if (c.verb == "tap" || c.verb == "press") {
        // A tap has a duration of 0, so it is pressed in one frame and released in the next. The
        // release uses the point found at the press, even if the object has moved.
        if (elapsed_ + 1e-6f >= duration_) {
          in->Release(from_, c.pointerId);
          busy_ = false, ++pc_;
        }
        return;  // the release (or the hold) takes this frame
      }
      if (c.verb == "drag") {
        // A drag of 0 seconds goes straight to its end and avoids dividing by zero. The move comes
        // before the release, so the pointer is let go at the target.
        float t = duration_ > 0 ? Mathf::Clamp01(elapsed_ / duration_) : 1.f;
        in->Move(Vector2::Lerp(from_, to_, t), c.pointerId);
        if (t >= 1) {
          in->Release(to_, c.pointerId);
          busy_ = false, ++pc_;
        }
        return;
      }
      if (c.verb == "key") {
        in->KeyUp(KeyFromName(c.args[0]));
        busy_ = false, ++pc_;
        // The release costs no frame of its own: the next command can start right away.
        continue;
      }
      busy_ = false, ++pc_;
      continue;
    }
    if (pc_ >= commands_.size()) return;
    const ScriptCommand& c = commands_[pc_];
    std::string err;
    if (c.verb == "wait") {
      ToFloat(c.args[0], duration_);
      elapsed_ = 0;
      busy_ = true;
      if (duration_ <= 0) busy_ = false, ++pc_;
      else return;  // this frame is the first of the wait
      continue;
    }
    if (c.verb == "frames") {
      framesLeft_ = std::atoi(c.args[0].c_str());  // checked at load: 0 to kMaxFrames
      busy_ = framesLeft_ > 0;
      if (!busy_) ++pc_;
      else return;
      continue;
    }
    if (c.verb == "tap" || c.verb == "press" || c.verb == "drag" || c.verb == "down" || c.verb == "move" || c.verb == "up") {
      // Looked up now and not when the script was loaded, so a target may be an object that
      // earlier commands brought up.
      if (!ResolvePoint(c.args[0], from_, err)) return Fail(c, err);
      // A `down` holds the pointer until the script sends `up` with the same id; different ids
      // allow several fingers at once.
      if (c.verb == "down") in->Press(from_, c.pointerId), ++pc_;
      else if (c.verb == "move") in->Move(from_, c.pointerId), ++pc_;
      else if (c.verb == "up") in->Release(from_, c.pointerId), ++pc_;
      if (c.verb == "down" || c.verb == "move" || c.verb == "up") return;  // one pointer event a frame
      in->Press(from_, c.pointerId);
      elapsed_ = 0;
      duration_ = 0;
      if (c.verb == "press") {
        duration_ = 0.5f;
        if (c.args.size() == 2) ToFloat(c.args[1], duration_);
      }
      if (c.verb == "drag") {
        // The end is fixed at the start as well, so a target that moves during the drag is not
        // followed.
        if (!ResolvePoint(c.args[1], to_, err)) return Fail(c, err);
        ToFloat(c.args[2], duration_);
      }
      busy_ = true;
      return;
    }
    if (c.verb == "key") {
      in->KeyDown(KeyFromName(c.args[0]));
      busy_ = true;
      return;  // key up next frame
    }
    if (c.verb == "type") {
      in->Type(c.args[0]);
      ++pc_;
      return;
    }
    if (c.verb == "log") {
      Log("script: " + c.args[0]);
      ++pc_;
      continue;
    }
    if (c.verb == "background" || c.verb == "foreground" || c.verb == "offline" || c.verb == "online" || c.verb == "ad") {
      if (!DeviceAction(c)) return Fail(c, c.verb == "ad" ? "no ad on screen to " + c.args[0] : "no ad sandbox in this run");
      Log("script: " + c.verb + (c.args.empty() ? "" : " " + c.args[0]));
      ++pc_;
      continue;
    }
    // screenshot, dump and expect take no frame: they look at the state the last frame left (before
    // the first frame there is none yet, so the first lines look after it).
    ++pc_;
    // Waiting checks do not hold up the script: with an `expect` first and a `log` second, the log
    // line is written before the check is made.
    if (framesRun_ == 0) afterTick_.push_back(c);
    else Observe(p, c);
    if (failed_) return;
  }
}

void ScriptRunner::AfterTick(Platform& p) {
  ++framesRun_;
  std::vector<ScriptCommand> due;
  // Empties the list before working through it, so each command is carried out once.
  due.swap(afterTick_);
  for (const ScriptCommand& c : due) Observe(p, c);
}

void ScriptRunner::Observe(Platform& p, const ScriptCommand& c) {
  if (failed_) return;
  if (c.verb == "screenshot") {
    if (!p.render().SaveScreenshot(c.args[0])) Fail(c, "cannot write the screenshot '" + c.args[0] + "'");
  } else if (c.verb == "dump") {
    if (!StateDump::Write(c.args[0])) Fail(c, "cannot write the state dump '" + c.args[0] + "'");
  } else if (c.verb == "expect") {
    // Built anew for each check, so it sees the state as it is now.
    nlohmann::json doc = StateDump::Build();
    std::string err, why;
    const nlohmann::json* actual = JsonPath::Find(doc, c.args[0], &err);
    std::string op = c.args[1];
    nlohmann::json expected = c.args.size() > 2 ? JsonPath::ParseValue(c.args[2]) : nlohmann::json();
    // A path that finds nothing is not a failure by itself: the null pointer goes to Compare,
    // which judges it by the operator. The lookup's own message is used only when the check fails.
    if (!JsonPath::Compare(actual, op, expected, &why)) {
      std::string shown = actual ? actual->dump() : "(nothing: " + err + ")";
      std::string msg = "expect " + c.args[0] + " " + op + (c.args.size() > 2 ? " " + c.args[2] : "") + " failed: actual " + shown;
      if (!why.empty() && actual) msg += " (" + why + ")";
      Fail(c, msg);
    } else {
      Log("script: " + where(c) + ": ok " + c.args[0] + " " + op + (c.args.size() > 2 ? " " + c.args[2] : ""));
    }
  }
}
