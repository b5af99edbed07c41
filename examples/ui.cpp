// ui and input: a canvas with a panel, rich text, a button pressed three times by scripted touches
// (its handler counts them on the label), a disabled button, a horizontal and a radial fill, a
// canvas group at half alpha, and a scroll list of cards dragged to the left.
#include <string>

#include "engine/input/InputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "examples/Example.h"

namespace {
// The centre pivot makes pos the offset from the anchor to the middle of the rectangle, so a child
// with anchor 0.5, 0.5 and pos 0, 0 sits centred in its parent.
GameObject* Ui(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  RectOf(g)->Place(anchor, {0.5f, 0.5f}, pos, size);
  return g;
}

// Slicing keeps the corners of the one small tile unstretched on rectangles as different as 1000
// by 700 and 300 by 120. The "rounded" sprite has to be registered before the first call.
Image* Panel(GameObject* g, Color c) {
  auto* img = g->AddComponent<Image>(Sprites::Get("rounded"));
  img->type = Image::Type::Sliced;
  img->color = c;
  return img;
}

// Text is taken out of raycasting, so a caption lying over a button or a card is not what a touch
// hits.
Text* Label(Transform* parent, const std::string& text, float size, Vector2 pos, Vector2 box, bool bold = false) {
  auto* t = Ui("Label", parent, {0.5f, 0.5f}, pos, box)->AddComponent<Text>(text, size);
  t->raycastTarget = false;
  t->bold = bold;
  return t;
}

// The count goes up even when the label is gone; the reference is tested before the text is
// rewritten. Only the number stands inside the colour tag.
struct Counter : Component {
  Ref<Text> label;
  int clicks = 0;
  void OnClick() {
    ++clicks;
    if (label) label->text = "Clicks: <color=#7CFC8A>" + std::to_string(clicks) + "</color>";
  }
};
}  // namespace

// The setup function builds the whole scene once; the function it returns only feeds touches by
// frame number, so each run plays the same input.
int main(int argc, char** argv) {
  return example::Run(argc, argv, 120, [](Platform& platform) {
    example::MainCamera(3, Color::Hex(0x1a1622));
    // Both shapes are plain white so that the colour set on each Image decides how it looks.
    example::Tile("rounded", 48, Color::white(), Color::white(), 64, 16);
    example::Disc("dot", 64, Color::white(), Color::white());
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    Transform* canvas = &canvasObj->transform();

    Panel(Ui("Panel", canvas, {0.5f, 0.5f}, {-380, 120}, {1000, 700}), Color(0.09f, 0.1f, 0.16f, 0.9f));
    Label(canvas, "Widgets in <color=orange>rich</color> <color=#9fb4ff>text</color>", 56, {-380, 410}, {900, 80}, true);
    GameObject* play = Ui("Play", canvas, {0.5f, 0.5f}, {-630, 260}, {300, 120});
    Panel(play, Color::Hex(0x39c45a));
    auto* button = play->AddComponent<Button>();
    Label(&play->transform(), "Play", 48, {0, 0}, {300, 120}, true);
    GameObject* shop = Ui("Shop", canvas, {0.5f, 0.5f}, {-280, 260}, {300, 120});
    Panel(shop, Color::Hex(0x8a8f99));
    shop->AddComponent<Button>()->interactable = false;
    Label(&shop->transform(), "Shop", 48, {0, 0}, {300, 120});
    auto* counter = canvasObj->AddComponent<Counter>();
    counter->label = Label(canvas, "Clicks: <color=#7CFC8A>0</color>", 44, {-630, 150}, {400, 60});
    button->onClick.Add(counter, &Counter::OnClick);

    GameObject* bar = Ui("Energy", canvas, {0.5f, 0.5f}, {-380, 40}, {800, 56});
    Panel(bar, Color(1, 1, 1, 0.15f));
    // The fill is 10 units smaller than the bar each way, which leaves a 5 unit rim around it when
    // full.
    auto* fill = Ui("Fill", &bar->transform(), {0.5f, 0.5f}, {0, 0}, {790, 46})->AddComponent<Image>(Sprites::Get("white"));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.65f;
    fill->color = Color::Hex(0xffb627);
    for (int i = 0; i < 3; ++i) {
      // The three clocks stand at x -680, -490 and -300, filled to 0.25, 0.55 and 0.85.
      auto* clock = Ui("Clock", canvas, {0.5f, 0.5f}, {-680 + i * 190.f, -120}, {140, 140})->AddComponent<Image>(Sprites::Get("dot"));
      clock->type = Image::Type::Filled;
      clock->fillMethod = Image::FillMethod::Radial360;
      clock->fillAmount = 0.25f + i * 0.3f;
      clock->color = Color::Hex(0x5fb0ff);
    }
    GameObject* faded = Ui("Faded", canvas, {0.5f, 0.5f}, {-100, -120}, {360, 140});
    // The group's alpha covers the panel and its label together, so neither colour needs an alpha
    // of its own.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Panel(faded, Color::Hex(0xff5fa2));
    Label(&faded->transform(), "half alpha", 40, {0, 0}, {360, 140});

    GameObject* list = Ui("List", canvas, {0.5f, 0.5f}, {0, -380}, {1800, 240});
    Panel(list, Color(0, 0, 0, 0.45f));
    auto* scroll = list->AddComponent<ScrollRect>();
    GameObject* viewport = Ui("Viewport", &list->transform(), {0.5f, 0.5f}, {0, 0}, {1760, 220});
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", &viewport->transform());
    // Anchor and pivot are both on the left edge, so the row starts at the viewport's left and
    // widens to the right. The width of 100 is only a start: twelve cards of 200, eleven gaps of
    // 24 and two paddings of 12 come to 2688, against a viewport of 1760.
    RectOf(content)->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 200});
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 24;
    layout->paddingLeft = layout->paddingRight = 12;
    layout->fitWidth = true;
    for (int i = 0; i < 12; ++i) {
      GameObject* card = Ui("Card", &content->transform(), {0, 0.5f}, {0, 0}, {200, 200});
      Panel(card, i % 3 ? Color::Hex(0x4a4f5c) : Color::Hex(0x3d7be0));
      Label(&card->transform(), "Card " + std::to_string(i + 1), 36, {0, 0}, {200, 200});
    }
    scroll->content = RectOf(content);
    scroll->viewport = RectOf(viewport);

    // Screen pixels (from the lower left) of the button and of the list, on the 640x360 picture.
    ScriptedInput* touch = platform.scripted();
    return std::function<void(int)>([touch](int frame) {
      // Canvas positions count from the centre of a 1920 by 1080 layout, three units to a pixel.
      // Adding 960 and 540 moves the origin to the lower left: the button at -630, 260 becomes
      // about 110, 267. The two must be changed together.
      const Vector2 playAt{(960 - 630) / 3.f, (540 + 260) / 3.f}, listAt{(960 + 300) / 3.f, (540 - 380) / 3.f};
      // Each press is released two frames later at the same point, and all three are over before
      // the drag starts at frame 40.
      if (frame == 10 || frame == 20 || frame == 30) touch->Press(playAt);
      if (frame == 12 || frame == 22 || frame == 32) touch->Release(playAt);
      if (frame == 40) touch->Press(listAt);
      // Frames 41 to 70 move 5 pixels each, 150 in all or 450 canvas units, and the release is at
      // that same last point.
      if (frame > 40 && frame <= 70) touch->Move({listAt.x - (frame - 40) * 5.f, listAt.y});
      if (frame == 71) touch->Release({listAt.x - 150, listAt.y});
    });
  });
}
