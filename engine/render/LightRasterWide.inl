// The rows of the light pass, written once for L pixels a step; LightRaster4.cpp and
// LightRaster8.cpp build it at their widths. Include it in those files only.
//
// Lanes are GCC/Clang vector types. Helpers take and give them by reference, never by value, so no
// signature depends on the vector ABI of the file's target, and every helper is inlined into the
// kernel that the width's file builds for its instruction set.
#include <cmath>
#include <cstring>

#include "engine/render/LightRaster.h"

namespace {

template <int L> struct Lanes;
template <> struct Lanes<4> {
  typedef float F __attribute__((vector_size(16)));
  typedef int32_t I __attribute__((vector_size(16)));
};
template <> struct Lanes<8> {
  typedef float F __attribute__((vector_size(32)));
  typedef int32_t I __attribute__((vector_size(32)));
};

// Multiplies the bytes of pixels [x0, x1) of a row by those of a row of light pixels (alpha 255
// keeps the frame's alpha): byte * light / 255, truncated as SDL's own modulate blend does (so a
// window's light layer gives the same picture); exact for every product of two bytes. A plain
// loop over bytes, which the compilers turn into SIMD on any target they know.
[[gnu::always_inline]] inline void MulBytes(uint32_t* row, const uint32_t* light, int x0, int x1) {
  if (x1 <= x0) return;
  auto* out = reinterpret_cast<uint8_t*>(row + x0);
  const auto* by = reinterpret_cast<const uint8_t*>(light + x0);
  const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
  for (size_t i = 0; i < bytes; ++i) {
    // (v + 1) * 257 >> 16 is v / 255 for every such product, and one high-half multiply.
    const uint16_t v1 = static_cast<uint16_t>(out[i] * by[i] + 1);
    out[i] = static_cast<uint8_t>(static_cast<uint32_t>(v1) * 257u >> 16);
  }
}

[[gnu::always_inline]] inline void FillPixels(uint32_t* p, int from, int to, uint32_t v) {
  for (int x = from; x < to; ++x) p[x] = v;
}
[[gnu::always_inline]] inline void FillFloats(float* p, int from, int to, float v) {
  for (int x = from; x < to; ++x) p[x] = v;
}
[[gnu::always_inline]] inline int ClampColumn(float v, float lo, float hi) {
  return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

// Correctly rounded in every lane, as std::sqrt is, so every width gives the same light.
template <int L>
[[gnu::always_inline]] inline void Sqrt(typename Lanes<L>::F& v) {
#if defined(__SSE__)
  for (int i = 0; i < L; i += 4) {
    typename Lanes<4>::F q;
    std::memcpy(&q, reinterpret_cast<const float*>(&v) + i, sizeof q);
    q = __builtin_ia32_sqrtps(q);
    std::memcpy(reinterpret_cast<float*>(&v) + i, &q, sizeof q);
  }
#else
  for (int i = 0; i < L; ++i) v[i] = std::sqrt(v[i]);
#endif
}

// The pixel centres x + 0.5 .. of a step.
template <int L>
[[gnu::always_inline]] inline void Centres(int x, typename Lanes<L>::F& c) {
  for (int i = 0; i < L; ++i) c[i] = static_cast<float>(x + i);
  c += 0.5f;
}

// The share k of a spot's light at squared distances d2: 0 beyond its reach, then
// LightSpot::Falloff, lane by lane with the same operations in the same order.
template <int L>
[[gnu::always_inline]] inline void Share(const LightSpot& s, const typename Lanes<L>::F& d2, float inner2, float outer2,
                                         typename Lanes<L>::F& k) {
  using F = typename Lanes<L>::F;
  F d = d2;
  Sqrt<L>(d);
  const F t = (d - s.innerRadius) / (s.outerRadius - s.innerRadius);
  const F one = F{} + 1.f, zero = F{};
  k = one - t * t * (3.f - 2.f * t);
  k = d >= s.outerRadius ? zero : k;
  k = d <= s.innerRadius ? one : k;
  k = d2 <= inner2 ? one : k;
  k = d2 >= outer2 ? zero : k;
}

// A summed light to 0..255 in each lane (NaN and negative sums are dark).
template <int L>
[[gnu::always_inline]] inline void Light8(const typename Lanes<L>::F& v, typename Lanes<L>::I& out) {
  using F = typename Lanes<L>::F;
  using I = typename Lanes<L>::I;
  const F one = F{} + 1.f;
  const I l = __builtin_convertvector((v > one ? one : v) * 255.f + 0.5f, I);
  out = v > 0.f ? l : I{};
}

// Light pixels from three lanes of summed light (alpha 255 keeps the frame's alpha).
template <int L>
[[gnu::always_inline]] inline void Pixels(const typename Lanes<L>::F& r, const typename Lanes<L>::F& g,
                                          const typename Lanes<L>::F& b, typename Lanes<L>::I& px) {
  typename Lanes<L>::I lr, lg, lb;
  Light8<L>(r, lr);
  Light8<L>(g, lg);
  Light8<L>(b, lb);
  px = lr << 16 | lg << 8 | lb | static_cast<int32_t>(0xff000000u);
}

// Light pixels of the ambient light plus shares k of one spot's.
template <int L>
[[gnu::always_inline]] inline void Shade(Color ambient, const LightSpot& s, const typename Lanes<L>::F& k,
                                         typename Lanes<L>::I& px) {
  Pixels<L>(ambient.r + s.color.r * k, ambient.g + s.color.g * k, ambient.b + s.color.b * k, px);
}

// Whole steps from `from` until `to` is passed (a last step may run into the row's spare room):
// the light of the ambient and one spot, as pixels.
template <int L>
[[gnu::always_inline]] inline void OneSpotRun(uint32_t* light, int from, int to, Color ambient, const LightSpot& s, float dy2,
                                              float inner2, float outer2) {
  using F = typename Lanes<L>::F;
  using I = typename Lanes<L>::I;
  for (int x = from; x < to; x += L) {
    F dx;
    Centres<L>(x, dx);
    dx -= s.center.x;
    F k;
    Share<L>(s, dx * dx + dy2, inner2, outer2, k);
    I px;
    Shade<L>(ambient, s, k, px);
    std::memcpy(light + x, &px, sizeof px);
  }
}

template <int L>
[[gnu::always_inline]] inline void LightRowsWide(const LightPass& p) {
  using F = typename Lanes<L>::F;
  using I = typename Lanes<L>::I;
  const int W = p.width, n = p.spotCount;
  const Color ambient = p.ambient;
  float* lr = p.sums;
  float* lg = lr + p.stride;
  float* lb = lg + p.stride;
  uint32_t* light = p.lightRow;
  for (int y = 0; y < p.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(p.pixels + static_cast<ptrdiff_t>(y) * p.pitch);
    const float py = y + 0.5f;
    int x0 = W, x1 = 0;  // columns some spot may reach on this row
    for (int i = 0; i < n; ++i) {
      const LightSpot& s = p.spots[i];
      const float dy = py - s.center.y;
      p.spans[i] = {0, 0};
      if (!(std::fabs(dy) < s.outerRadius)) continue;
      const float half = std::sqrt(s.outerRadius * s.outerRadius - dy * dy);
      const int a = ClampColumn(std::floor(s.center.x - half), 0.f, static_cast<float>(W));
      const int b = ClampColumn(std::ceil(s.center.x + half), 0.f, static_cast<float>(W));
      p.spans[i] = {a, b};
      x0 = x0 < a ? x0 : a;
      x1 = x1 > b ? x1 : b;
    }
    if (x0 >= x1) {
      MulBytes(row, p.ambientRow, 0, W);
      continue;
    }
    MulBytes(row, p.ambientRow, 0, x0);
    MulBytes(row, p.ambientRow, x1, W);
    const int x1Step = x0 + (x1 - x0 + L - 1) / L * L;  // whole steps from x0 (inside the row's room)
    int reaching = 0, only = 0;
    for (int i = 0; i < n; ++i)
      if (p.spans[i].second > p.spans[i].first) ++reaching, only = i;
    if (reaching == 1) {
      // One spot on this row (the usual case): its light straight into light pixels, the same
      // sums (ambient plus the spot's share) without the rows of floats.
      const LightSpot& s = p.spots[only];
      const float dy = py - s.center.y, outer2 = s.outerRadius * s.outerRadius, inner2 = s.innerRadius * s.innerRadius;
      const float dy2 = dy * dy;
      // Inside the inner radius the share is 1: one light pixel for the whole span, found from
      // the exact test Share makes (its squared distance grows monotonically away from the centre).
      int ia = x0, ib = x0;
      if (dy2 < inner2 && inner2 < outer2) {
        auto inside = [&](int x) {
          const float dx = (static_cast<float>(x) + 0.5f) - s.center.x;
          return dx * dx + dy2 <= inner2;
        };
        const float half = std::sqrt(inner2 - dy2);
        ia = ClampColumn(std::ceil(s.center.x - half - 0.5f), static_cast<float>(x0), static_cast<float>(x1));
        ib = ClampColumn(std::floor(s.center.x + half - 0.5f) + 1, static_cast<float>(ia), static_cast<float>(x1));
        while (ia < ib && !inside(ia)) ++ia;
        while (ia > x0 && inside(ia - 1)) --ia;
        while (ib > ia && !inside(ib - 1)) --ib;
        while (ib < x1 && inside(ib)) ++ib;
        if (ia == ib) ia = ib = x0;
      }
      if (ia < ib) {
        OneSpotRun<L>(light, x0, ia, ambient, s, dy2, inner2, outer2);
        I full;
        Shade<L>(ambient, s, F{} + 1.f, full);
        FillPixels(light, ia, ib, static_cast<uint32_t>(full[0]));
        OneSpotRun<L>(light, ib, x1, ambient, s, dy2, inner2, outer2);
      } else {
        OneSpotRun<L>(light, x0, x1, ambient, s, dy2, inner2, outer2);
      }
      MulBytes(row, light, x0, x1);
      continue;
    }
    // Several spots: their light summed into rows of floats spot by spot, each over its own reach
    // only and in the order the spots come (the same sums as adding them pixel by pixel).
    FillFloats(lr, x0, x1Step, ambient.r);
    FillFloats(lg, x0, x1Step, ambient.g);
    FillFloats(lb, x0, x1Step, ambient.b);
    for (int i = 0; i < n; ++i) {
      const LightSpot& s = p.spots[i];
      const int a = p.spans[i].first, b = p.spans[i].second;
      const float dy = py - s.center.y, outer2 = s.outerRadius * s.outerRadius, inner2 = s.innerRadius * s.innerRadius;
      const float dy2 = dy * dy;
      int x = a;
      for (; x + L <= b; x += L) {
        F dx;
        Centres<L>(x, dx);
        dx -= s.center.x;
        F k;
        Share<L>(s, dx * dx + dy2, inner2, outer2, k);
        F r, g, bl;
        std::memcpy(&r, lr + x, sizeof r);
        std::memcpy(&g, lg + x, sizeof g);
        std::memcpy(&bl, lb + x, sizeof bl);
        r += s.color.r * k, g += s.color.g * k, bl += s.color.b * k;
        std::memcpy(lr + x, &r, sizeof r);
        std::memcpy(lg + x, &g, sizeof g);
        std::memcpy(lb + x, &bl, sizeof bl);
      }
      for (; x < b; ++x) {
        const float dx = x + 0.5f - s.center.x;
        const float d2 = dx * dx + dy2;
        if (d2 >= outer2) continue;
        const float k = d2 <= inner2 ? 1.f : s.Falloff(std::sqrt(d2));
        lr[x] += s.color.r * k, lg[x] += s.color.g * k, lb[x] += s.color.b * k;
      }
    }
    for (int x = x0; x < x1Step; x += L) {
      F r, g, b;
      std::memcpy(&r, lr + x, sizeof r);
      std::memcpy(&g, lg + x, sizeof g);
      std::memcpy(&b, lb + x, sizeof b);
      I px;
      Pixels<L>(r, g, b, px);
      std::memcpy(light + x, &px, sizeof px);
    }
    MulBytes(row, light, x0, x1);
  }
}

}  // namespace
