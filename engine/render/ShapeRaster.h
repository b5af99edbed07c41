#pragma once
// Shapes filled straight into a frame held in memory (0xAARRGGBB pixels, or any four-byte format
// with blue first), for backends that draw on the CPU. A convex outline gets the soft edge every
// shape of the drawing layer has: full colour up to half a pixel inside the outline, fading
// linearly to clear half a pixel outside it, mitred at the corners (the same edge as a fan inset by
// half a pixel with a feather strip around it, without rasterising the strips as triangles).
#include <cstdint>

#include "engine/scene/Math.h"

/// A frame in memory and the rectangle of it drawing may touch.
struct PixelFrame {
  uint32_t* pixels = nullptr;  ///< the first row
  int pitch = 0;               ///< bytes from a row to the next
  int width = 0, height = 0;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  ///< the drawable columns [x0, x1) and rows [y0, y1)
};

namespace ShapeRaster {
/// Blends `color` (straight alpha) over the convex polygon `px` (pixels, either winding; repeated
/// points are fine) with its soft edge: source-over as the software renderer blends (see
/// PictureRaster::BlendRow), the colour's alpha times the coverage. Nothing is drawn outside the frame's clip. False, drawing nothing, for what it
/// does not draw: fewer than three points, non-finite ones, more than 512, or an outline with
/// less than a pixel of area (a line's worth of edge, which triangles and strips draw better).
bool FillConvex(const PixelFrame& frame, const Vector2* px, int count, Color color);
}  // namespace ShapeRaster
