// imagediff A.png B.png [TOLERANCE]: compares two pictures of the same size channel by channel
// (for screenshots before and after a change to the drawing). Prints the largest difference of a
// channel (0..255), the mean difference and how many pixels differ by more than TOLERANCE
// (default 0) in some channel; exits 0 when none does, 1 when some do or the sizes differ, 2 when
// a file cannot be read.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ToolArgs.h"

#include "engine/backend/sdl/SdlLibraries.h"

namespace {
using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SurfacePtr Load(const char* path) {
  SurfacePtr none(nullptr, SDL_FreeSurface);
  const SdlImageApi* img = SdlLibraries::Image();
  SDL_Surface* raw = img ? img->Load(path) : nullptr;
  if (!raw) {
    std::fprintf(stderr, "imagediff: cannot read %s: %s\n", path, img ? SDL_GetError() : "SDL_image cannot be opened");
    return none;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!argb) std::fprintf(stderr, "imagediff: cannot convert %s: %s\n", path, SDL_GetError());
  return SurfacePtr(argb, SDL_FreeSurface);
}

uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x];
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  if (!ToolWords(argc, argv, "imagediff A.png B.png [TOLERANCE]", 2, 3, words)) return 2;
  char* end = nullptr;
  long tolerance = words.size() == 3 ? std::strtol(words[2].c_str(), &end, 10) : 0;
  if (words.size() == 3 && (*end != '\0' || tolerance < 0 || tolerance > 255)) {
    std::fprintf(stderr, "imagediff: the tolerance is a whole number from 0 to 255, not '%s'\n", words[2].c_str());
    return 2;
  }
  SurfacePtr a = Load(words[0].c_str()), b = Load(words[1].c_str());
  if (!a || !b) return 2;
  if (a->w != b->w || a->h != b->h) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
    return 1;
  }
  int maxDiff = 0;
  long over = 0;
  double sum = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      uint32_t p = Pixel(a.get(), x, y), q = Pixel(b.get(), x, y);
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        int d = std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
        sum += d;
        if (d > worst) worst = d;
      }
      if (worst > maxDiff) maxDiff = worst;
      if (worst > tolerance) ++over;
    }
  const double channels = 4.0 * a->w * a->h;
  std::printf("pixels=%d max_diff=%d mean_diff=%.4f over_tolerance=%ld\n", a->w * a->h, maxDiff, sum / channels, over);
  return over > 0 ? 1 : 0;
}
