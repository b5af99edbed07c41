#pragma once
// Where input comes from: the SDL event queue (engine/backend/sdl) or a script (ScriptedInput).
// Positions are screen pixels from the lower-left corner; pointer 0 is the mouse, touches get
// their own ids, so a second finger can be told apart.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/scene/Math.h"

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Quit };
  Type type = Type::PointerMove;
  int pointerId = 0;
  Vector2 position;
  KeyCode key = KeyCode::None;
  std::string text;
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  /// Appends the events that arrived since the last call, oldest first.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
  /// Typed text is wanted (an input field has focus): on-screen keyboard, IME.
  virtual void SetTextInput(bool /*on*/) {}
};

/// Input made by tests and the --script driver: queued events arrive at the next Poll.
class ScriptedInput : public InputBackend {
 public:
  void Poll(std::vector<InputEvent>& out) override;
  void Press(Vector2 pos, int pointerId = 0);
  void Move(Vector2 pos, int pointerId = 0);
  void Release(Vector2 pos, int pointerId = 0);
  void KeyDown(KeyCode k);
  void KeyUp(KeyCode k);
  void Type(const std::string& text);
  void Push(InputEvent e) { queue_.push_back(std::move(e)); }
  bool textInputOn = false;
  void SetTextInput(bool on) override { textInputOn = on; }

 private:
  std::vector<InputEvent> queue_;
};

/// Polls several backends in turn (a window's SDL events, then a script's).
class MultiInput : public InputBackend {
 public:
  void Add(std::unique_ptr<InputBackend> b) { parts_.push_back(std::move(b)); }
  void Poll(std::vector<InputEvent>& out) override {
    for (auto& p : parts_) p->Poll(out);
  }
  void SetTextInput(bool on) override {
    for (auto& p : parts_) p->SetTextInput(on);
  }

 private:
  std::vector<std::unique_ptr<InputBackend>> parts_;
};
