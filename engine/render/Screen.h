#pragma once
// Size of the output in pixels, as the game reads it (Screen::width, Screen::height). The render
// module keeps it current each frame; headless runs without a device keep the configured size.
struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
};
