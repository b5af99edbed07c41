/*
 * Resamples pictures and blends pixel rows on the CPU. Begin works out the source positions and
 * weights per column and per row, and Row combines them into one output row at a time. Begin keeps
 * a pointer to the bitmap's pixels, so the bitmap must outlive the Row calls that follow.
 */
#include "engine/render/PictureRaster.h"

#include <algorithm>
#include <cmath>

namespace {
// alpha / 255 for every alpha byte: a sample's share of its pixel.
struct ByteShares {
  float v[256];
  ByteShares() {
    for (uint32_t i = 0; i < 256; ++i) v[i] = i / 255.f;
  }
};
const ByteShares kShare;
}  // namespace

void PictureSampler::Begin(const Bitmap& b, int x, int y, int w, int h, int outW, int outH) {
  outW_ = outW, outH_ = outH;
  const float sx = static_cast<float>(w) / outW, sy = static_cast<float>(h) / outH;
  // Samples per side follow the shrink: 100 pixels to 40 is a step of 2.5, so 3 samples. Enlarging
  // takes 1, and shrinking beyond 4 times stays at 4.
  kx_ = std::clamp(static_cast<int>(std::ceil(sx)), 1, 4), ky_ = std::clamp(static_cast<int>(std::ceil(sy)), 1, 4);
  auto taps = [](std::vector<Tap>& t, int n, int k, int from, float step, int lo, int hi) {
    t.resize(static_cast<size_t>(n) * k);
    auto clamp = [lo, hi](int v) { return v < lo ? lo : hi < v ? hi : v; };
    for (int o = 0; o < n; ++o)
      for (int i = 0; i < k; ++i) {
        // Pixel centres lie at half positions, hence the final 0.5. With from 0, step 2 and k 2,
        // output pixel 0 samples at 0 and 1, exactly on the first two source pixels.
        const float f = from + (o + (i + 0.5f) / k) * step - 0.5f;
        const int f0 = static_cast<int>(std::floor(f));
        const float u = f - f0;
        t[static_cast<size_t>(o) * k + i] = {clamp(f0), clamp(f0 + 1), 1 - u, u};
      }
  };
  // Reads are clamped to the requested part, so its edges don't pick up neighbouring pixels of the
  // same bitmap.
  taps(cols_, outW, kx_, x, sx, x, std::min(b.width(), x + w) - 1);
  taps(rows_, outH, ky_, y, sy, y, std::min(b.height(), y + h) - 1);
  pixels_ = b.data();
  stride_ = b.width();
}

void PictureSampler::Row(int y, bool flipX, uint32_t tint, uint32_t* out) const {
  const int kx = kx_, ky = ky_, w = outW_;
  const float n = static_cast<float>(kx * ky);
  for (int x = 0; x < w; ++x) {
    float acc[4] = {0, 0, 0, 0};
    // A transparent source pixel adds nothing (its share is 0).
    auto fetch = [&acc](uint32_t p, float wgt) {
      const uint32_t alpha = p >> 24;
      if (!alpha) return;
      const float a = kShare.v[alpha] * wgt;
      acc[0] += ((p >> 16) & 0xff) * a, acc[1] += ((p >> 8) & 0xff) * a, acc[2] += (p & 0xff) * a, acc[3] += a;
    };
    for (int j = 0; j < ky; ++j) {
      const Tap& ty = rows_[static_cast<size_t>(y) * ky + j];
      const uint32_t* r0 = pixels_ + static_cast<size_t>(ty.at0) * stride_;
      const uint32_t* r1 = pixels_ + static_cast<size_t>(ty.at1) * stride_;
      for (int i = 0; i < kx; ++i) {
        const Tap& tx = cols_[static_cast<size_t>(x) * kx + i];
        fetch(r0[tx.at0], tx.w0 * ty.w0);
        fetch(r0[tx.at1], tx.w1 * ty.w0);
        fetch(r1[tx.at0], tx.w0 * ty.w1);
        fetch(r1[tx.at1], tx.w1 * ty.w1);
      }
    }
    // Each sample's four weights sum to 1, so dividing by the sample count gives the mean alpha.
    // Colours are divided by the summed alpha instead, back to straight alpha: half opaque red and
    // half clear gives alpha 128 with red still 255.
    const float a = acc[3] / n;
    uint32_t px = 0;
    if (a > 1e-4f) {
      auto c = [&](float v) { return static_cast<uint32_t>(std::clamp(v / acc[3], 0.f, 255.f) + 0.5f); };
      px = (static_cast<uint32_t>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f) << 24) | (c(acc[0]) << 16) | (c(acc[1]) << 8) | c(acc[2]);
    }
    if (tint != 0xffffffffu) px = PictureRaster::Modulate(px, tint);
    out[flipX ? w - 1 - x : x] = px;
  }
}

uint32_t PictureRaster::Modulate(uint32_t px, uint32_t tint) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t v = ((px >> shift) & 0xff) * ((tint >> shift) & 0xff);
    // Divides by 255 without a division: 255 * 128 = 32640, and (32640 + 1 + 127) >> 8 = 128.
    out |= ((v + 1 + (v >> 8)) >> 8) << shift;
  }
  return out;
}

void PictureRaster::BlendRow(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t s = src[i], a = s >> 24;
    if (a == 0) continue;
    if (a == 255) {
      dst[i] = s;
      continue;
    }
    const uint32_t d = dst[i], k = 255 - a;
    // Both terms truncate, so a channel sums to at most 254 and can't carry into the next. Alpha
    // 128 over an opaque pixel gives 127 + 126 = 253.
    uint32_t out = ((255 * a >> 8) + ((d >> 24) * k >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
      out |= ((((s >> shift) & 0xff) * a >> 8) + (((d >> shift) & 0xff) * k >> 8)) << shift;
    dst[i] = out;
  }
}
