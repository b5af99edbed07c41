#include "engine/render/LightRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// The light of one pixel worked out on its own: the ambient light plus each reaching spot's share
// in the spots' order, to a byte per channel, times the frame's byte (truncated, as SDL's
// modulation). The kernels must give exactly this.
uint32_t Reference(uint32_t px, int x, int y, Color ambient, const std::vector<LightSpot>& spots) {
  float sum[3] = {ambient.r, ambient.g, ambient.b};
  for (const LightSpot& s : spots) {
    const float dx = x + 0.5f - s.center.x, dy = y + 0.5f - s.center.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 >= s.outerRadius * s.outerRadius) continue;
    const float k = d2 <= s.innerRadius * s.innerRadius ? 1.f : s.Falloff(std::sqrt(d2));
    sum[0] += s.color.r * k, sum[1] += s.color.g * k, sum[2] += s.color.b * k;
  }
  uint32_t out = px & 0xff000000u;
  for (int c = 0; c < 3; ++c) {
    const int shift = 16 - 8 * c;
    const uint32_t light = sum[c] > 0 ? static_cast<uint32_t>((sum[c] > 1 ? 1.f : sum[c]) * 255.f + 0.5f) : 0;
    out |= ((px >> shift & 0xff) * light / 255) << shift;
  }
  return out;
}

struct Case {
  const char* name;
  int width, height;
  Color ambient;
  std::vector<LightSpot> spots;
};

// Every kernel the machine runs multiplies the same light as the pixel-by-pixel reference, bit for
// bit: rows no spot reaches, one spot (with and without an inner radius inside the row), spots
// overlapping (sums clamping), off the edges, and widths that are no whole number of steps.
TEST(LightRaster, EveryKernelMultipliesTheLightOfEachPixel) {
  const Case cases[] = {
      {"no spots", 37, 5, {0.3f, 0.2f, 0.6f, 1}, {}},
      {"one spot", 203, 61, {0.05f, 0.05f, 0.1f, 1}, {{{100.3f, 30.7f}, 12, 28, {0.9f, 0.8f, 0.6f, 1}}}},
      {"no inner radius", 64, 64, {0.1f, 0.1f, 0.1f, 1}, {{{31.5f, 31.5f}, 0, 20, {1, 1, 1, 1}}}},
      {"overlapping and clamped", 150, 90, {0.2f, 0.1f, 0.3f, 1},
       {{{50, 45}, 10, 40, {1.2f, 0.9f, 0.5f, 1}}, {{80, 40}, 5, 30, {0.8f, 0.4f, 0.9f, 1}}, {{70, 60}, 0.5f, 3, {2, 2, 2, 1}}}},
      {"off every edge", 45, 33, {0, 0, 0, 1},
       {{{-5, -5}, 4, 25, {1, 0.5f, 0.2f, 1}}, {{50, 40}, 2, 15, {0.2f, 1, 0.4f, 1}}, {{22, -30}, 0, 60, {0.3f, 0.3f, 1, 1}}}},
  };
  std::vector<int> lanes = {4};
  if (LightKernels::Has8()) lanes.push_back(8);
  for (const Case& c : cases) {
    std::vector<uint32_t> frame(static_cast<size_t>(c.width) * c.height);
    uint32_t seed = 12345;
    for (uint32_t& p : frame) p = seed = seed * 1664525u + 1013904223u;
    for (int l : lanes) {
      std::vector<uint32_t> lit = frame;
      LightRaster raster;
      raster.Multiply(lit.data(), c.width * 4, c.width, c.height, c.ambient, c.spots.data(), static_cast<int>(c.spots.size()), l);
      int wrong = 0;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          const size_t i = static_cast<size_t>(y) * c.width + x;
          const uint32_t want = Reference(frame[i], x, y, c.ambient, c.spots);
          if (lit[i] != want && ++wrong <= 3)
            ADD_FAILURE() << c.name << ", " << l << " lanes: pixel " << x << "," << y << " is " << std::hex << lit[i] << " not " << want;
        }
      EXPECT_EQ(wrong, 0) << c.name << ", " << l << " lanes";
    }
  }
}
}  // namespace
