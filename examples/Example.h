#pragma once
// What every example shares: a headless engine with a 640x360 picture, a fixed step, the sprites
// the example paints for itself, and the last frame written to the PNG named on the command line.
//
//   example_NAME OUT.png     (CTest compares OUT.png with examples/pictures/NAME.png)
//
// An example is a function that sets its scene up and may return an update run before each frame.
// One that makes no picture (audio) writes its own output instead, a text CTest compares with
// examples/outputs/NAME.txt.
#include <cstdio>
#include <functional>
#include <string>

#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace example {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kStep = 1.f / 60.f;

/// A camera looking at the origin, `halfHeight` world units from the centre to the top edge.
inline Camera* MainCamera(float halfHeight, Color background) {
  GameObject* g = GameObject::Create("Main Camera");
  g->tag = "MainCamera";
  auto* cam = g->AddComponent<Camera>();
  cam->orthographicSize = halfHeight;
  cam->backgroundColor = background;
  return cam;
}

/// A round sprite of `px` pixels, `pixelsPerUnit` to one world unit, registered as `name`.
inline void Disc(const std::string& name, int px, Color fill, Color outline, float pixelsPerUnit = 64) {
  SpriteRecipe r;
  r.width = r.height = px;
  r.pixelsPerUnit = pixelsPerUnit;
  r.paint = [fill, outline](Painter& p, int w, int h) {
    p.Circle({w / 2.f, h / 2.f}, w / 2.f - 2, Paint::Flat(fill), 2, outline);
    (void)h;
  };
  Sprites::AddRecipe(name, std::move(r));
}

/// A rounded square sprite, likewise.
inline void Tile(const std::string& name, int px, Color fill, Color outline, float pixelsPerUnit = 64, float border = 0) {
  SpriteRecipe r;
  r.width = r.height = px;
  r.pixelsPerUnit = pixelsPerUnit;
  r.border = border;
  r.paint = [fill, outline](Painter& p, int w, int h) {
    p.RoundedRect(1, 1, w - 2.f, h - 2.f, w / 6.f, Paint::Flat(fill), 2, outline);
  };
  Sprites::AddRecipe(name, std::move(r));
}

/// What an example leaves in the file named on its command line: by default the last frame.
using Output = std::function<bool(Platform&, const std::string& file)>;
inline bool Picture(Platform& p, const std::string& file) { return p.render().SaveScreenshot(file); }

/// Runs `setup` (given the platform, for its scripted input), then `frames` fixed steps (each
/// after `update`, when setup gives one), and writes `output` (the last frame unless told) to
/// argv[1]. Exit code 0 when it was written.
inline int Run(int argc, char** argv, int frames, const std::function<std::function<void(int)>(Platform&)>& setup,
               const Output& output = Picture) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
    return 2;
  }
  Logging::SetStderr(false);
  Engine engine;
  PlatformOptions options;
  options.width = kWidth;
  options.height = kHeight;
  Platform platform(engine, options);
  std::function<void(int)> update = setup(platform);
  for (int i = 0; i < frames; ++i) {
    if (update) update(i);
    engine.Tick(kStep);
  }
  if (!output(platform, argv[1])) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}

}  // namespace example
