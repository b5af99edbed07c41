#pragma once
// Pictures worked out on the CPU, for backends that draw into a frame in memory: filtered copies
// of a picture at another size, and pixels blended over a frame's row exactly as SDL's software
// renderer blends a picture (so a row blended here and one SDL blends are the same bytes).
#include <cstdint>
#include <vector>

#include "engine/render/Bitmap.h"

/// Part of a picture sampled at another size: premultiplied bilinear samples, several per output
/// pixel (up to four a side) when shrinking, which is a box filter. Where a sample reads and what
/// it weighs depend on its column alone or its row alone, so both are worked out once.
class PictureSampler {
 public:
  /// Prepares to sample the pixels [x, x + w) × [y, y + h) of `b` at `outW` × `outH`.
  void Begin(const Bitmap& b, int x, int y, int w, int h, int outW, int outH);
  /// Row `row` of the copy (outW pixels) into `out`, mirrored left to right with `flipX`, each
  /// channel times `tint`'s (ARGB bytes; 0xffffffff for none).
  void Row(int row, bool flipX, uint32_t tint, uint32_t* out) const;
  int width() const { return outW_; }
  int height() const { return outH_; }

 private:
  struct Tap {
    int at0, at1;  // the source column (or row) either side of a sample
    float w0, w1;  // their weights
  };
  const uint32_t* pixels_ = nullptr;
  int stride_ = 0, outW_ = 0, outH_ = 0, kx_ = 1, ky_ = 1;
  std::vector<Tap> cols_, rows_;
};

namespace PictureRaster {
/// Each channel times the tint's, over 255 and truncated, as the software renderer's modulation.
uint32_t Modulate(uint32_t px, uint32_t tint);
/// `count` straight-alpha pixels over a row of the frame, as the software renderer blends: alpha
/// 0 keeps the frame's pixel, 255 replaces it, else each channel (s * a >> 8) + (d * (255 - a) >> 8),
/// the alpha channel taking 255 for s.
void BlendRow(uint32_t* dst, const uint32_t* src, int count);
}  // namespace PictureRaster
