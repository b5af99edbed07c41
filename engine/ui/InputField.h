#pragma once
// A one-line text field: a tap gives it focus (SDL text input starts), typed text is appended up
// to characterLimit characters (UTF-8 code points; 0: no limit; bytes that are not well-formed
// UTF-8 and control characters are dropped, engine/platform/Utf8.h), Backspace deletes, Return
// submits (onSubmit, then onEndEdit), Escape or a tap elsewhere ends editing (onEndEdit). The field shows its text through
// `textComponent` (with a blinking caret while focused) and `placeholder` while empty; either may be
// destroyed before the field, which then goes on without it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/scene/Signal.h"

#include "engine/ui/Text.h"

class InputField : public Component, public IPointerHandler {
 public:
  std::string text;
  int characterLimit = 0;
  bool interactable = true;
  Ref<Text> textComponent;
  Ref<Component> placeholder;  ///< shown (its object active) while the text is empty and unfocused
  Sink<const std::string&> onValueChanged{valueChanged_};
  Sink<const std::string&> onSubmit{submitted_};
  Sink<const std::string&> onEndEdit{endEdit_};

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  /// Replaces the text (cleaned and cut to the limit) without the change event, as loading a saved name does.
  void SetTextWithoutNotify(const std::string& t);
  /// Appends typed text as the keyboard would (respects the limit, fires onValueChanged).
  void AppendText(const std::string& typed);

  bool HandlesPress() const override;
  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect() override;
  void Update() override;
  void OnDisable() override;
  void DumpState(nlohmann::json& out) const override;

  /// Characters (UTF-8 code points) in a string.
  static int CharCount(const std::string& s);

 private:
  void Refresh();
  Signal<const std::string&> valueChanged_, submitted_, endEdit_;
  bool focused_ = false;
  float blink_ = 0;
};
