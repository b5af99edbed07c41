/*
 * Sets up one pass of light over a frame and hands it to a row kernel. Multiply sizes the working
 * rows, points a LightPass at them and at the caller's frame, then runs the kernel. The rows are
 * members that the kernel writes, so one LightRaster must not run two passes at once.
 */
#include "engine/render/LightRaster.h"

#include <cmath>

namespace {
uint32_t Byte(float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.f)); }

using Kernel = void (*)(const LightPass&);
Kernel Chosen() {
  static const Kernel k = LightKernels::Has8() ? LightKernels::Rows8 : LightKernels::Rows4;
  return k;
}
}  // namespace

int LightRaster::Lanes() { return Chosen() == LightKernels::Rows8 ? 8 : 4; }

void LightRaster::Multiply(uint32_t* pixels, int pitch, int width, int height, Color ambient, const LightSpot* spots,
                           int spotCount, int lanes) {
  if (!pixels || width <= 0 || height <= 0) return;
  const uint32_t amb = 0xff000000u | Byte(ambient.r) << 16 | Byte(ambient.g) << 8 | Byte(ambient.b);
  // A width of 100 gives a stride of 108, so sums_ needs 324 floats.
  const size_t stride = static_cast<size_t>(width) + LightKernels::kMostLanes;  // room for a last whole step
  if (sums_.size() < stride * 3) sums_.resize(stride * 3);
  if (lightRow_.size() < stride) lightRow_.resize(stride);
  // The row is one repeated colour, so its first pixel tells whether the ambient changed.
  if (ambientRow_.size() != static_cast<size_t>(width) || ambientRow_[0] != amb) ambientRow_.assign(static_cast<size_t>(width), amb);
  if (spans_.size() < static_cast<size_t>(spotCount)) spans_.resize(static_cast<size_t>(spotCount));
  LightPass pass;
  pass.pixels = reinterpret_cast<uint8_t*>(pixels);
  pass.pitch = pitch;
  pass.width = width;
  pass.height = height;
  pass.ambient = ambient;
  pass.spots = spots;
  pass.spotCount = spotCount;
  pass.ambientRow = ambientRow_.data();
  pass.spans = spans_.data();
  pass.sums = sums_.data();
  pass.stride = stride;
  pass.lightRow = lightRow_.data();
  Kernel k = Chosen();
  // Asking for 8 without Has8() keeps the chosen kernel, which is then Rows4.
  if (lanes == 4) k = LightKernels::Rows4;
  else if (lanes == 8 && LightKernels::Has8()) k = LightKernels::Rows8;
  k(pass);
}
