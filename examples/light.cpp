// render: a dark room under a dim global light, and a point light that circles the room; its
// inner radius is full light, fading to the ambient at the outer one.
#include <cmath>

#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "examples/Example.h"

int main(int argc, char** argv) {
  return example::Run(argc, argv, 60, [](Platform&) {
    example::MainCamera(3, Color::Hex(0x101014));
    example::Tile("floor", 64, Color::Hex(0xb9ab8f), Color::Hex(0x9c8f76));
    example::Disc("lamp", 32, Color::Hex(0xfff1d6), Color::Hex(0xc9a85a));
    for (int y = -3; y < 3; ++y)
      for (int x = -6; x < 6; ++x) {
        GameObject* f = GameObject::Create("Floor");
        f->transform().localPosition = {x + 0.5f, y + 0.5f, 0};
        f->AddComponent<SpriteRenderer>(Sprites::Get("floor"))->sortingLayer = -1;
      }
    auto* ambient = GameObject::Create("Global")->AddComponent<Light2D>(Light2D::Type::Global);
    ambient->intensity = 0.2f;
    ambient->color = Color::Hex(0x9fb4ff);
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->AddComponent<SpriteRenderer>(Sprites::Get("lamp"));
    auto* spot = lamp->AddComponent<Light2D>(Light2D::Type::Point);
    spot->pointLightInnerRadius = 0.8f;
    spot->pointLightOuterRadius = 2.4f;
    spot->color = Color::Hex(0xfff1d6);
    return std::function<void(int)>([lamp](int) {
      const float t = static_cast<float>(Time::time);
      lamp->transform().localPosition = {std::cos(t) * 2.5f, std::sin(t) * 1.2f, 0};
    });
  });
}
