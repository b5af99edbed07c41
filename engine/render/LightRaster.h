#pragma once
// The light of the world multiplied into a frame held in memory (0xAARRGGBB pixels), for backends
// that draw on the CPU: each pixel's bytes times the light at its centre, which is the ambient
// light plus every spot's share (LightSpot::Falloff), clamped to 1 per channel. Rows that no spot
// reaches take the ambient light alone; a lit row is worked out only over the columns its spots
// reach. The same picture as a layer of light multiplied over the frame, at a fraction of its cost.
//
// The rows are written once (LightRasterWide.inl) for a width of lanes and built per width, one
// file each: four pixels a step (LightRaster4.cpp: one SSE or NEON register), and eight where the
// CPU has AVX2 (LightRaster8.cpp). The widest the CPU runs is chosen once, at first use. Every
// width makes the same operations in the same order, so every width gives the same picture.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/RenderDevice.h"

/// One pass of the light over a frame: what a kernel reads and the working rows it writes.
struct LightPass {
  uint8_t* pixels = nullptr;  ///< the frame's first row
  int pitch = 0;              ///< bytes from a row to the next
  int width = 0, height = 0;
  Color ambient;
  const LightSpot* spots = nullptr;
  int spotCount = 0;
  const uint32_t* ambientRow = nullptr;  ///< `width` pixels of the ambient light alone
  std::pair<int, int>* spans = nullptr;  ///< per spot: the columns it reaches on the row
  float* sums = nullptr;                 ///< a lit row's summed light: red, green, blue rows of `stride`
  size_t stride = 0;                     ///< at least width + the widest step
  uint32_t* lightRow = nullptr;          ///< `stride` pixels of the row's light
};

namespace LightKernels {
/// The widest step of any kernel, in pixels (the working rows' spare room).
constexpr int kMostLanes = 8;
void Rows4(const LightPass& pass);
/// Eight pixels a step; only where Has8() (elsewhere it runs Rows4).
void Rows8(const LightPass& pass);
/// True where the eight-pixel rows are built and the CPU runs them.
bool Has8();
}  // namespace LightKernels

/// Multiplies light into frames, keeping its working rows from one frame to the next.
class LightRaster {
 public:
  /// `pixels` holds `height` rows of `width` pixels, `pitch` bytes apart. Spots must be finite,
  /// with 0 <= innerRadius < outerRadius. `lanes` 0 takes the chosen kernel; 4 or 8 asks for one
  /// (8 only where LightKernels::Has8()).
  void Multiply(uint32_t* pixels, int pitch, int width, int height, Color ambient, const LightSpot* spots, int spotCount,
                int lanes = 0);
  /// Pixels a step of the chosen kernel: 8 where the CPU has AVX2, else 4.
  static int Lanes();

 private:
  std::vector<float> sums_;
  std::vector<uint32_t> lightRow_;
  std::vector<uint32_t> ambientRow_;
  std::vector<std::pair<int, int>> spans_;
};
