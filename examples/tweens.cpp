// tween: six discs start together from the left, each moved by its own easing over two seconds;
// the picture is taken half-way, so each stands where its curve is at one second. A seventh disc
// pulses in scale, a yoyo loop, and a faded one comes back in.
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "examples/Example.h"

int main(int argc, char** argv) {
  return example::Run(argc, argv, 60, [](Platform&) {
    example::MainCamera(3, Color::Hex(0x1e2230));
    example::Tile("track", 64, Color(1, 1, 1, 0.08f), Color(1, 1, 1, 0.15f));
    const Ease eases[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutBounce};
    const Color colors[] = {Color::Hex(0xffffff), Color::Hex(0x5fb0ff), Color::Hex(0x39c45a),
                            Color::Hex(0xffb627), Color::Hex(0xff5fa2), Color::Hex(0xb38cff)};
    for (int i = 0; i < 6; ++i) {
      const float y = 2.2f - i * 0.8f;
      GameObject* track = GameObject::Create("Track");
      track->transform().localPosition = {-0.5f, y, 0};
      track->transform().localScale = {9.5f, 0.6f, 1};
      track->AddComponent<SpriteRenderer>(Sprites::Get("track"))->sortingOrder = -1;
      example::Disc("disc" + std::to_string(i), 64, colors[i], Color(0, 0, 0, 0.5f));
      GameObject* d = GameObject::Create("Disc");
      d->transform().localPosition = {-4.5f, y, 0};
      d->transform().localScale = {0.5f, 0.5f, 1};
      d->AddComponent<SpriteRenderer>(Sprites::Get("disc" + std::to_string(i)));
      Tweens::Move(d->transform(), {3.5f, y, 0}, 2).SetEase(eases[i]);
    }
    example::Disc("pulse", 64, Color::Hex(0xffe066), Color::Hex(0x8a6d00));
    GameObject* pulse = GameObject::Create("Pulse");
    pulse->transform().localPosition = {4.6f, 1.2f, 0};
    pulse->AddComponent<SpriteRenderer>(Sprites::Get("pulse"));
    Tweens::Scale(pulse->transform(), 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    GameObject* fade = GameObject::Create("Fade");
    fade->transform().localPosition = {4.6f, -1.4f, 0};
    auto* fr = fade->AddComponent<SpriteRenderer>(Sprites::Get("pulse"));
    fr->color.a = 0;
    Tweens::Fade(fr, 1, 2).SetEase(Ease::Linear);
    return std::function<void(int)>();
  });
}
