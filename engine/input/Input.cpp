/*
 * Turns backend events into per-frame pointer, key and text state and answers the Input:: queries
 * from it. Sample clears the last frame's transitions, polls the backend and applies the events in
 * arrival order. The queries look up the current module on each call and read what Sample left.
 * Mouse queries go through the first pointer, so mouse and touch share one path.
 */
#include "engine/input/Input.h"

#include "engine/platform/Application.h"

InputModule::InputModule(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {
  // A null backend is replaced here, so the other methods can dereference backend_ unchecked.
  if (!backend_) backend_ = std::make_unique<ScriptedInput>();
}

InputModule::~InputModule() = default;

void InputModule::InputPhase() { Sample(); }

void InputModule::Sample() {
  events_.clear();
  down_.clear();
  up_.clear();
  typed_.clear();
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // A released pointer stays for one whole sample so that its Ended phase can be read, and is
    // removed at the start of the next one.
    if (!it->second.down) {
      it = pointers_.erase(it);
      continue;
    }
    it->second.began = false;
    // The delta is pos minus last, so several moves within one sample add up to a single delta.
    it->second.last = it->second.pos;
    ++it;
  }
  backend_->Poll(events_);
  for (const InputEvent& e : events_) {
    switch (e.type) {
      case InputEvent::Type::PointerDown: {
        Pointer& p = pointers_[e.pointerId];
        p.pos = p.last = e.position;
        p.down = true;
        p.began = true;
        p.ended = false;
        break;
      }
      case InputEvent::Type::PointerMove:
        // A move without an earlier press finds no entry and is ignored here, though it stays in
        // events_.
        if (auto it = pointers_.find(e.pointerId); it != pointers_.end()) it->second.pos = e.position;
        break;
      case InputEvent::Type::PointerUp:
        if (auto it = pointers_.find(e.pointerId); it != pointers_.end()) {
          it->second.pos = e.position;
          it->second.down = false;
          it->second.ended = true;
        }
        break;
      case InputEvent::Type::KeyDown:
        down_[e.key] = 1;
        // held_ lasts until KeyUp, while down_ and up_ last one sample. A key pressed and released
        // within one sample is therefore in down_ and up_ but not in held_.
        held_[e.key] = 1;
        break;
      case InputEvent::Type::KeyUp:
        up_[e.key] = 1;
        held_.erase(e.key);
        break;
      case InputEvent::Type::Text: typed_ += e.text; break;
      case InputEvent::Type::Quit: Application::Quit(); break;
    }
  }
}

std::vector<Touch> InputModule::Touches() const {
  std::vector<Touch> out;
  for (auto& [id, p] : pointers_) {
    Touch t;
    t.fingerId = id;
    t.position = p.pos;
    t.deltaPosition = p.pos - p.last;
    // Ended is tested first, so a press and release within one sample reads as Ended, not Began.
    t.phase = p.ended ? TouchPhase::Ended : p.began ? TouchPhase::Began : (t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved);
    out.push_back(t);
  }
  return out;
}

void InputModule::SetTextInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  backend_->SetTextInput(on);
}

namespace {
InputModule* In() { return InputModule::current(); }
}  // namespace

bool Input::GetKeyDown(KeyCode k) { return In() && In()->KeyDown(k); }
bool Input::GetKey(KeyCode k) { return In() && In()->KeyHeld(k); }
bool Input::GetKeyUp(KeyCode k) { return In() && In()->KeyUp(k); }
int Input::touchCount() { return In() ? static_cast<int>(In()->Touches().size()) : 0; }
Touch Input::GetTouch(int i) {
  if (!In()) return {};
  auto t = In()->Touches();
  // An index out of range gives a default Touch, whose phase is Began, so compare with touchCount
  // first.
  return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : Touch{};
}
namespace {
bool FirstPointer(Touch& out) {
  if (!In()) return false;
  auto t = In()->Touches();
  if (t.empty()) return false;
  // The map is ordered by id, so the front is the lowest id present: the mouse, pointer 0, comes
  // before touches with higher ids.
  out = t.front();
  return true;
}
}  // namespace
bool Input::GetMouseButton(int b) {
  Touch t;
  return b == 0 && FirstPointer(t) && t.phase != TouchPhase::Ended;
}
bool Input::GetMouseButtonDown(int b) {
  Touch t;
  return b == 0 && FirstPointer(t) && t.phase == TouchPhase::Began;
}
bool Input::GetMouseButtonUp(int b) {
  Touch t;
  return b == 0 && FirstPointer(t) && t.phase == TouchPhase::Ended;
}
Vector2 Input::mousePosition() {
  Touch t;
  return FirstPointer(t) ? t.position : Vector2{};
}
std::string Input::inputString() { return In() ? In()->typed() : std::string(); }
