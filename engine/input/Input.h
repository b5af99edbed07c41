#pragma once
// Input as the game reads it: touches and the pointer, keys that went down this frame, typed text.
//
//   if (Input::GetKeyDown(KeyCode::P)) health->Damage(100);
//   if (Input::touchCount() > 1) return;   // a second finger is down
//
// The InputModule samples its backend once per frame (the frame's input phase) and becomes the
// one these functions read; with no module every query answers "nothing pressed".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/platform/Context.h"
#include "engine/scene/Engine.h"

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position;       ///< screen pixels from the lower-left corner
  Vector2 deltaPosition;  ///< since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class InputModule : public EngineModule {
 public:
  explicit InputModule(std::unique_ptr<InputBackend> backend);
  ~InputModule() override;
  void InputPhase() override;
  /// Samples the backend now (the input phase does this each frame).
  void Sample();

  InputBackend& backend() { return *backend_; }
  /// This frame's events in arrival order (the UI event system reads them).
  const std::vector<InputEvent>& events() const { return events_; }
  /// The input module Input:: reads: the newest one alive (Context).
  static InputModule* current() { return Context::Get().Find<InputModule>(); }

  // State read through Input::
  bool KeyDown(KeyCode k) const { return down_.count(k) > 0; }
  bool KeyHeld(KeyCode k) const { return held_.count(k) > 0; }
  bool KeyUp(KeyCode k) const { return up_.count(k) > 0; }
  std::vector<Touch> Touches() const;
  const std::string& typed() const { return typed_; }
  void SetTextInput(bool on);
  bool textInput() const { return textInput_; }

 private:
  struct Pointer {
    Vector2 pos, last;
    bool down = false;
    bool began = false, ended = false;
  };
  std::unique_ptr<InputBackend> backend_;
  Context::Use<InputModule> installed_{this};  // Input:: reads this module while it lives
  std::vector<InputEvent> events_;
  std::map<int, Pointer> pointers_;
  std::map<KeyCode, int> down_, up_, held_;
  std::string typed_;
  bool textInput_ = false;
};

namespace Input {
bool GetKeyDown(KeyCode k);
bool GetKey(KeyCode k);
bool GetKeyUp(KeyCode k);
/// Pointers down this frame (a touch released this frame still counts, in its Ended phase).
int touchCount();
Touch GetTouch(int index);
/// Button 0: the first pointer (mouse or first touch).
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();
/// Text typed this frame.
std::string inputString();
}  // namespace Input
