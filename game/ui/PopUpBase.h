#pragma once
// Base of every popup: Open grows and fades the panel in over a dimmed backdrop, Close shrinks it
// away and then switches the popup off. A popup is open while its object is active; it keeps no
// flag of its own.
//
// The backdrop is a full-screen tap target under the panel, so while a popup shows, nothing
// below it (the HUD, the joystick, the home screen) receives a tap. Open kills a close still
// running, so a popup reopened during its close animation stays open.
//
//   Open:  panel alpha 0 -> 1 and scale -> 1 over 0.25 s; backdrop alpha -> 0.7 over 0.5 s.
//   Close: MREC hidden, click sound, panel alpha and scale -> 0 over 0.25 s; then the backdrop
//          starts fading to 0 and the backdrop and the popup are switched off at once.
#include <string>

#include "engine/scene/GameObject.h"

class CanvasGroup;
class Image;
class Text;
class Button;

class PopUpBase : public Component {
 public:
  Ref<CanvasGroup> containter;  ///< the panel
  Ref<Image> blackScene;        ///< the full-screen backdrop

  static constexpr float kPanelTime = 0.25f;     ///< seconds
  static constexpr float kBackdropTime = 0.5f;   ///< seconds
  static constexpr float kBackdropAlpha = 0.7f;

  void Open();
  void Close();
  bool IsOpen() const;

  /// Lays out the popup's backdrop and panel (paper of `panelSize` with a title ribbon) under the
  /// popup's own object, sets `containter` and `blackScene`, and returns the panel. The panel starts
  /// at scale 0, so every opening grows it.
  Transform* Frame(Vector2 panelSize, const std::string& title, uint32_t ribbonColor);
  /// A round close button at the panel's upper right corner.
  Button* CloseButton(Transform* panel);
  Text* Title() const;

  void DumpState(nlohmann::json& out) const override;

 private:
  Ref<Text> title_;
};

/// Creates a popup of type T under `canvas`, switched off (it wakes at its first opening).
template <class T>
T* NewPopUp(const std::string& name, Transform* canvas) {
  GameObject* g = GameObject::Create(name, canvas);
  g->SetActive(false);
  return g->AddComponent<T>();
}
