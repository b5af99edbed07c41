/*
 * Queues synthetic input events and hands them over in the order queued at the next Poll; each
 * helper builds one event and pushes it.
 */
#include "engine/input/InputBackend.h"

void ScriptedInput::Poll(std::vector<InputEvent>& out) {
  // The events are moved out, so the queue has to be cleared before anything is pushed again.
  for (auto& e : queue_) out.push_back(std::move(e));
  queue_.clear();
}
void ScriptedInput::Press(Vector2 p, int id) { Push({InputEvent::Type::PointerDown, id, p, KeyCode::None, {}}); }
void ScriptedInput::Move(Vector2 p, int id) { Push({InputEvent::Type::PointerMove, id, p, KeyCode::None, {}}); }
void ScriptedInput::Release(Vector2 p, int id) { Push({InputEvent::Type::PointerUp, id, p, KeyCode::None, {}}); }
void ScriptedInput::KeyDown(KeyCode k) { Push({InputEvent::Type::KeyDown, 0, {}, k, {}}); }
void ScriptedInput::KeyUp(KeyCode k) { Push({InputEvent::Type::KeyUp, 0, {}, k, {}}); }
void ScriptedInput::Type(const std::string& t) { Push({InputEvent::Type::Text, 0, {}, KeyCode::None, t}); }
