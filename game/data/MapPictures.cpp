/*
 * Paints map thumbnails on demand. PaintAll goes through the catalogue and registers a sprite with
 * a paint callback for entries using the default image name; the callback later hands its own copy
 * of the map, or null, to PaintPicture. A null map gives the veiled card, otherwise the layout is
 * scaled to fit and drawn back to front.
 */
#include "game/data/MapPictures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"

namespace {
constexpr int kW = 320, kH = 200;

Paint FlatPaint(uint32_t rgb) { return Paint::Flat(Color::Hex(rgb)); }

void PaintPicture(Bitmap& bmp, const MapFile* m) {
  Painter p(bmp);
  if (!m) {
    // Coming soon: a veiled card with a question mark made of shapes.
    p.RoundedRect(2, 2, kW - 4, kH - 4, 22, Paint::Vertical(Color::Hex(0x59607a), Color::Hex(0x2c3044), 0, kH), 4, Color::Hex(0x1a1d2b));
    const Color ink = Color::Hex(0xd8dcef);
    const Vector2 c{kW / 2.f, kH / 2.f - 24};
    // Holds the end of the last segment; the first pass just sets it, since a line needs two
    // points.
    Vector2 prev{};
    // The hook: an arc from the left, over the top, down the right, then the stem.
    for (int i = 0; i <= 24; ++i) {
      // Runs from 170 degrees down to -60 in 24 equal steps; at i = 12 the angle is 55.
      // Subtracting the sine below makes positive angles point up the picture.
      float a = (170.f - i * (230.f / 24)) * Mathf::Deg2Rad;
      Vector2 q{c.x + 30 * std::cos(a), c.y - 30 * std::sin(a)};
      if (i) p.Line(prev, q, 13, ink);
      prev = q;
    }
    p.Line(prev, {c.x, c.y + 42}, 13, ink);
    p.Line({c.x, c.y + 42}, {c.x, c.y + 52}, 13, ink);
    p.Circle({c.x, kH / 2.f + 52}, 9, Paint::Flat(ink));
    return;
  }
  const float margin = 14;
  // One scale for both axes keeps proportions, so map sizes must be above zero. A 20 by 10 map
  // gets min(292/20, 172/10) = 14.6 pixels per unit, with offsets 14 and 27.
  const float s = std::min((kW - 2 * margin) / m->size.x, (kH - 2 * margin) / m->size.y);
  const float ox = (kW - m->size.x * s) / 2, oy = (kH - m->size.y * s) / 2;
  // Map y grows upwards, picture rows downwards.
  auto X = [&](float x) { return ox + x * s; };
  auto Y = [&](float y) { return oy + (m->size.y - y) * s; };
  const uint32_t floor = m->dark ? 0x3a4463 : 0xe2c99a;
  p.RoundedRect(2, 2, kW - 4, kH - 4, 22, FlatPaint(m->dark ? 0x1c2133 : 0x8a5a3c), 4, Color::Hex(0x2a1a10));
  p.RoundedRect(X(0), Y(m->size.y), m->size.x * s, m->size.y * s, 6, FlatPaint(floor));
  for (const WallData& w : m->walls) {
    if (w.border) continue;
    // With y flipped, the rectangle's upper map edge becomes its top row, hence y + h. The
    // two-pixel minimum keeps thin walls visible on large maps.
    p.RoundedRect(X(w.rect.x), Y(w.rect.y + w.rect.h), std::max(2.f, w.rect.w * s), std::max(2.f, w.rect.h * s), 1.5f,
                  FlatPaint(m->dark ? 0x141826 : 0x7a3f2a));
  }
  p.RoundedRect(X(m->receiver.x), Y(m->receiver.y + m->receiver.h), m->receiver.w * s, m->receiver.h * s, 4, FlatPaint(0x3aa657), 2,
                Color::Hex(0x145c26));
  for (const ItemData& it : m->items) {
    uint32_t c = it.kind == ItemKind::Coin ? 0xffcc33 : it.kind == ItemKind::Cart ? 0x6f8fb3 : it.kind == ItemKind::Hide ? 0x9a6b3f : 0xcfd6e0;
    p.Circle({X(it.pos.x), Y(it.pos.y)}, 4.5f, FlatPaint(c), 1.5f, Color::Hex(0x3b2a00));
  }
  for (const BossData& b : m->bosses) p.Circle({X(b.pos.x), Y(b.pos.y)}, 7, FlatPaint(0xe0463c), 2, Color::Hex(0x5c0f0b));
  p.Circle({X(m->player.x), Y(m->player.y)}, 7, FlatPaint(0x4a8cff), 2, Color::Hex(0x1b3f8a));
  if (m->dark) p.Ring({X(m->player.x), Y(m->player.y)}, 18, 3, Color::Hex(0xfff2b0, 0.8f));
}
}  // namespace

std::string MapPictures::DefaultName(int idMap) { return "map_pic_" + std::to_string(idMap); }

void MapPictures::PaintAll(const GameContent& content) {
  for (const CatalogueEntry& e : content.catalogue) {
    if (e.img != DefaultName(e.idMap)) continue;
    auto it = content.maps.find(e.templ);
    // Painted when the home screen first shows it; headless runs and tests never pay for it.
    std::shared_ptr<const MapFile> m;
    if (!e.mapComingSoon && it != content.maps.end()) m = std::make_shared<const MapFile>(it->second);
    // The lambda's shared pointer keeps the map copy alive until painting, whatever happens to the
    // content by then.
    Sprites::AddPicture(e.img, kW, kH, [m](Bitmap& b) { PaintPicture(b, m.get()); }, {0.5f, 0.5f}, 100);
  }
}
