#pragma once
// Input from SDL's event queue: the mouse as pointer 0, real touches as pointers 1, 2, … (SDL's
// mouse events synthesised from touches are dropped so a finger is not seen twice), keys, typed
// text, window focus and minimise (as application focus and pause), and the window's close.
#include <SDL2/SDL.h>

#include <map>

#include "engine/input/InputBackend.h"

class SdlInputBackend : public InputBackend {
 public:
  explicit SdlInputBackend(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  void Poll(std::vector<InputEvent>& out) override;
  void SetTextInput(bool on) override;

 private:
  Vector2 FromWindow(float x, float y) const;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};
