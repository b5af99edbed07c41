// physics: three discs slide right at their own speeds across a trigger zone, which turns gold
// while one is inside and puts up a tally dot for each that has left; a box wall stops the
// fastest disc; a ray cast from the left each frame marks where it first meets a collider (a
// trigger included).
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "examples/Example.h"

namespace {
GameObject* Put(const char* sprite, Vector2 at, Vector2 scale, int order);

// The zone is gold while a disc is inside; a tally dot above it stands for each disc that left.
class Zone : public Component {
 public:
  SpriteRenderer* look = nullptr;
  int inside = 0, through = 0;
  void OnTriggerEnter2D(Collider2D*) override {
    ++inside;
    Show();
  }
  void OnTriggerExit2D(Collider2D*) override {
    --inside;
    Put("tally", {transform().position().x - 0.5f + 0.5f * through++, 2.6f}, {0.3f, 0.3f}, 2);
    Show();
  }
  void Show() { look->color = inside > 0 ? Color::Hex(0xffb627) : Color(1, 1, 1, 0.25f); }
};

GameObject* Put(const char* sprite, Vector2 at, Vector2 scale, int order) {
  GameObject* g = GameObject::Create(sprite);
  g->transform().localPosition = at;
  g->transform().localScale = {scale.x, scale.y, 1};
  g->AddComponent<SpriteRenderer>(Sprites::Get(sprite))->sortingOrder = order;
  return g;
}
}  // namespace

int main(int argc, char** argv) {
  return example::Run(argc, argv, 150, [](Platform&) {
    example::MainCamera(3, Color::Hex(0x1b2330));
    example::Tile("zone", 64, Color(1, 1, 1, 1), Color(1, 1, 1, 1));
    example::Tile("wall", 64, Color::Hex(0x8a7a62), Color::Hex(0x4a3f30));
    example::Disc("disc", 64, Color::Hex(0x5fb0ff), Color::Hex(0x1d4f80));
    example::Disc("hit", 32, Color::Hex(0xff5f5f), Color::Hex(0xffffff));
    example::Disc("tally", 32, Color::Hex(0x39c45a), Color::Hex(0x39c45a));

    GameObject* zone = Put("zone", {-1.f, 0}, {1.5f, 4.5f}, -1);
    zone->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* z = zone->AddComponent<Zone>();
    z->look = zone->GetComponent<SpriteRenderer>();
    z->Show();

    GameObject* wall = Put("wall", {2.5f, 1.5f}, {0.5f, 1.2f}, 0);
    wall->AddComponent<BoxCollider2D>();

    const float speeds[] = {3.f, 2.f, 1.f};
    for (int i = 0; i < 3; ++i) {
      GameObject* d = Put("disc", {-4.5f, 1.5f - 1.5f * i}, {0.6f, 0.6f}, 1);
      d->AddComponent<CircleCollider2D>();
      auto* body = d->AddComponent<Rigidbody2D>();
      body->velocity = {speeds[i], 0};
    }
    // The ray runs along the bottom disc's line.
    GameObject* mark = Put("hit", {}, {0.4f, 0.4f}, 2);
    return std::function<void(int)>([mark](int) {
      const RaycastHit2D hit = Physics2D::Raycast({-5.5f, -1.5f}, {1, 0});
      mark->SetActive(static_cast<bool>(hit));
      if (hit) mark->transform().localPosition = hit.point;
    });
  });
}
