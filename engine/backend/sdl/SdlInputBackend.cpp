/*
 * Drains SDL's event queue into engine input events. Poll translates mouse, touch, key and text
 * events and gives positions in output pixels with y pointing up; focus and minimise go straight
 * to Application instead of the output list. A finger keeps one pointer number from down to up,
 * held in fingers_.
 */
#include "engine/backend/sdl/SdlInputBackend.h"

#include "engine/platform/Application.h"

namespace {
KeyCode FromSdl(SDL_Keycode k) {
  // SDL's letter codes are contiguous, so the offset carries over: SDLK_c is 2 past SDLK_a and
  // becomes KeyCode::A + 2. This relies on KeyCode keeping its letters, digits and F keys in the
  // same order.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    // SDLK_AC_BACK is how SDL reports Android's back button, so back acts as Escape.
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
  }
}
}  // namespace

Vector2 SdlInputBackend::FromWindow(float x, float y) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Window units and output pixels differ on high-DPI displays. With a 1280×720 window and
  // 2560×1440 output both factors are 2: x 100 becomes 200, and y 100, counted from the top,
  // becomes 1440 - 200 = 1240 from the bottom.
  float sx = ww > 0 ? static_cast<float>(ow) / ww : 1, sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
  return {x * sx, oh - y * sy};
}

void SdlInputBackend::SetTextInput(bool on) {
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void SdlInputBackend::Poll(std::vector<InputEvent>& out) {
  SDL_Event ev;
  int ow = 1, oh = 1;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  while (SDL_PollEvent(&ev)) {
    InputEvent e;
    switch (ev.type) {
      case SDL_QUIT: e.type = InputEvent::Type::Quit; out.push_back(e); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.position = FromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        out.push_back(e);
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        e.type = InputEvent::Type::PointerMove;
        e.position = FromWindow(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
        out.push_back(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (ev.type == SDL_FINGERDOWN) fingers_[ev.tfinger.fingerId] = nextFinger_++;
        auto it = fingers_.find(ev.tfinger.fingerId);
        // A move or up from a finger whose down was not seen has no number and is dropped.
        if (it == fingers_.end()) break;
        e.pointerId = it->second;
        // SDL gives finger positions as fractions of the window, so they scale by the output size
        // directly, without FromWindow.
        e.position = {ev.tfinger.x * ow, (1 - ev.tfinger.y) * oh};
        e.type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                 : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                           : InputEvent::Type::PointerMove;
        if (ev.type == SDL_FINGERUP) fingers_.erase(it);
        // Numbering restarts once no finger is down, so the next touch is pointer 1 again; while
        // another finger stays down, the numbers go on rising.
        if (fingers_.empty()) nextFinger_ = 1;
        out.push_back(e);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Holding a key makes SDL repeat its down event; only the first counts as a press.
        if (ev.key.repeat) break;
        e.key = FromSdl(ev.key.keysym.sym);
        if (e.key == KeyCode::None) break;
        e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        out.push_back(e);
        break;
      case SDL_TEXTINPUT:
        e.type = InputEvent::Type::Text;
        e.text = ev.text.text;
        out.push_back(e);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED: if (Application::isPaused()) Application::SetPaused(false); break;
          default: break;
        }
        break;
      default: break;
    }
  }
}
