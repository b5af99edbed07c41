/*
 * Edits one line of UTF-8 text while the field has focus. Update passes the frame's typed
 * characters to AppendText, then handles Backspace, then Return or Escape, and ends in Refresh,
 * which writes the text and caret to the linked components. Activating and deactivating keep
 * focused_, the event system's selection and the platform's text input in step.
 */
#include "engine/ui/InputField.h"

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/platform/Utf8.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

int InputField::CharCount(const std::string& s) { return static_cast<int>(Utf8::Count(s)); }

namespace {
// The text is kept well-formed, so its last character is a whole sequence.
void PopChar(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  // The loop has dropped the continuation bytes, so this takes the lead byte or a plain ASCII
  // character: for the bytes C3 A9, A9 goes in the loop and C3 here.
  if (!s.empty()) s.pop_back();
}
}  // namespace

bool InputField::HandlesPress() const { return interactable && CanvasGroup::Interactable(gameObject()); }

void InputField::ActivateInputField() {
  if (focused_ || !HandlesPress()) return;
  focused_ = true;
  blink_ = 0;
  if (EventSystem* es = EventSystem::current()) es->SetSelected(this);
  if (InputModule* in = InputModule::current()) in->SetTextInput(true);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection is dropped: should that call OnDeselect, the nested call returns
  // at the check above and onEndEdit fires once.
  focused_ = false;
  if (InputModule* in = InputModule::current()) in->SetTextInput(false);
  if (EventSystem* es = EventSystem::current(); es && es->selected() == this) es->SetSelected(nullptr);
  Refresh();
  endEdit_.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnDisable() { DeactivateInputField(); }

void InputField::SetTextWithoutNotify(const std::string& t) {
  text.clear();
  AppendText(t);  // cuts to the limit
  Refresh();
}

void InputField::AppendText(const std::string& typed) {
  const std::string before = text;
  // What is typed is read as the stored name is: invalid bytes and control characters (TAB and
  // DEL too) are not text and never count toward the limit.
  const int room = characterLimit > 0 ? characterLimit - CharCount(text) : 0;
  // A full field must stop here, because a room of 0 would reach Clean as the value used for no
  // limit.
  if (characterLimit > 0 && room <= 0) return;
  text += Utf8::Clean(typed, characterLimit > 0 ? static_cast<size_t>(room) : 0);
  if (text != before && focused_) valueChanged_.Invoke(text);
}

void InputField::Update() {
  if (focused_) {
    std::string typed = Input::inputString();
    if (!typed.empty()) AppendText(typed);
    if (Input::GetKeyDown(KeyCode::Backspace) && !text.empty()) {
      PopChar(text);
      valueChanged_.Invoke(text);
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
      submitted_.Invoke(text);
      DeactivateInputField();
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
      DeactivateInputField();
    }
    blink_ += Time::unscaledDeltaTime;
  }
  Refresh();
}

void InputField::Refresh() {
  if (textComponent) {
    // Typed markup is shown as the characters it consists of, not applied as colour.
    textComponent->richText = false;
    // Counts half seconds since focus and shows the caret in the even ones: on at 0.3 s, off at
    // 0.7 s, on again at 1.2 s.
    bool caret = focused_ && static_cast<int>(blink_ * 2) % 2 == 0;
    textComponent->text = text + (caret ? "|" : "");
  }
  if (placeholder) placeholder->gameObject()->SetActive(text.empty() && !focused_);
}

void InputField::DumpState(nlohmann::json& out) const {
  out["text"] = text;
  out["focused"] = focused_;
  out["characterLimit"] = characterLimit;
}
