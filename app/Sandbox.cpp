// The "sandbox" scene: a showcase of the engine for tests, screenshots and reviewers until the game
// has scenes of its own. A small dark room of floor and walls with loot, tools and characters
// sorted by height, a dim global light and a point light on the player, and a canvas with every
// widget: rich text, icons, buttons (one disabled), fill bars, a faded group, a scroll list and a
// name field. The Play button counts its clicks ("Canvas/Panel/Clicks"), which scripts check.
#include <nlohmann/json.hpp>

#include "app/RunLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
// Turns a height into a draw order: the lower an object stands, the larger its number and the
// nearer it is drawn. At y = -1.5 the order is 150, at y = 2.2 it is -220. The cast cuts off the
// fraction, so objects less than 0.01 apart in height can end up with the same order.
int SortOrderFor(float y) { return static_cast<int>(-(y * 100)); }

// The position is local to the parent, and so is the height the sorting order is taken from. That
// works for children of "World", which stays at the origin; parts of a moving object need their
// order set by the caller.
GameObject* Place(const char* name, const char* sprite, Vector2 pos, Transform* parent = nullptr, float scale = 1) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  g->transform().localScale = {scale, scale, 1};
  auto* sr = g->AddComponent<SpriteRenderer>(Sprites::Get(sprite));
  sr->sortingOrder = SortOrderFor(pos.y);
  return g;
}

// Pins the element to a single anchor point, with `pos` measured from there to the pivot. An
// element that should stretch with its parent has to change its anchors afterwards, as the top bar
// does.
GameObject* Ui(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  RectOf(g)->Place(anchor, pivot, pos, size);
  return g;
}

Text* Label(const char* name, Transform* parent, const std::string& text, float size, Vector2 anchor, Vector2 pivot, Vector2 pos,
            Vector2 box, TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
  GameObject* g = Ui(name, parent, anchor, pivot, pos, box);
  auto* t = g->AddComponent<Text>(text, size);
  t->alignment = align;
  t->bold = bold;
  // Keeps text out of pointer hit tests, so a caption lying over a button does not take the click
  // meant for the button.
  t->raycastTarget = false;
  return t;
}

// The pivot is the middle, so `pos` is the button's centre. The caption's box is as large as the
// button itself and sits 4 units higher. The caller gets the Button to add a handler or to disable
// it.
Button* MakeButton(const char* name, Transform* parent, const std::string& caption, Color color, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* g = Ui(name, parent, anchor, {0.5f, 0.5f}, pos, size);
  auto* img = g->AddComponent<Image>(Sprites::Get("ui_button"));
  img->type = Image::Type::Sliced;
  img->color = color;
  auto* b = g->AddComponent<Button>();
  Label("Label", &g->transform(), caption, 44, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, size, TextAnchor::MiddleCenter, true);
  return b;
}

// The box is a square of side `size`; preserveAspect keeps a sprite that is not square from being
// stretched to fill it.
Image* Icon(const char* name, Transform* parent, const char* sprite, Vector2 anchor, Vector2 pos, float size) {
  GameObject* g = Ui(name, parent, anchor, {0.5f, 0.5f}, pos, {size, size});
  auto* img = g->AddComponent<Image>(Sprites::Get(sprite));
  img->preserveAspect = true;
  return img;
}

/// Counts the Play button's clicks and walks the player in a slow circle so the light moves.
class SandboxController : public Component {
 public:
  // The three references are filled in by BuildSandboxScene after the component is added, and each
  // is tested before use.
  Ref<Text> clicksText;
  Ref<GameObject> player;
  Ref<AudioSource> sfx;
  int clicks = 0;
  // The middle of the player's path, equal to the place where BuildSandboxScene puts the player.
  // Change the two together, or the player jumps further on the first update.
  Vector2 center{-2.2f, -0.6f};

  // The count goes up before the text and the sound are looked at, so it stays right even when
  // either is gone. The text repeats the markup of the label's first "Clicks: 0"; a change to the
  // wording belongs in both places.
  void OnClickPlay() {
    ++clicks;
    if (clicksText) clicksText->text = "Clicks: <color=#7CFC8A>" + std::to_string(clicks) + "</color>";
    if (sfx) sfx->PlayOneShot(AudioClips::Get("Click"));
  }
  // The position is worked out afresh from the clock instead of being added to, so it depends on
  // the time alone and no error builds up. The path is an ellipse 1 unit wide and 0.6 high, and a
  // full turn takes 2π / 0.6, about 10.5 seconds.
  void Update() override {
    if (!player) return;
    float t = static_cast<float>(Time::time) * 0.6f;
    Transform& tr = player->transform();
    tr.localPosition = {center.x + std::cos(t) * 0.5f, center.y + std::sin(t) * 0.3f, 0};
    // The height changes with every step, so the order has to follow: about 90 at the bottom of
    // the path (y = -0.9) and about 30 at the top (y = -0.3).
    if (auto* sg = player->GetComponent<SortingGroup>()) sg->sortingOrder = SortOrderFor(tr.localPosition.y);
  }
  // Gives a state dump the count as a plain number, so a check need not take the label's markup
  // apart.
  void DumpState(nlohmann::json& out) const override { out["clicks"] = clicks; }
};
}  // namespace

// Builds the world first, then the canvas, and wires the controller last, because it needs the
// player and the "Clicks" label to exist. Scripts find objects by these names and their nesting,
// so renaming or moving one changes the paths they use.
void BuildSandboxScene() {
  // ---------------------------------------------------------------- world
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 4;
  cam->backgroundColor = Color::Hex(0x1a1622);

  GameObject* world = GameObject::Create("World");
  // Tiles are centred on half units: 16 columns from x = -7.5 to 7.5 and 8 rows from y = -3.5 to
  // 3.5.
  for (int y = -4; y <= 3; ++y)
    for (int x = -8; x <= 7; ++x) {
      // Scatters stone tiles by arithmetic instead of at random, so every run draws the same
      // floor. For x = 0, y = -4 the sum is 88, a multiple of 11, which gives stone; for x = 0, y
      // = 0 it is 100, which leaves 1 and gives the plain tile.
      GameObject* f = Place("Floor", (x * 7 + y * 3 + 100) % 11 == 0 ? "floor_stone" : "floor", {x + 0.5f, y + 0.5f}, &world->transform());
      // Without a layer of its own the floor would take part in the sorting by height: a tile at y
      // = -3.5 has order 350 and would cover the characters.
      f->GetComponent<SpriteRenderer>()->sortingLayer = -1;
    }
  for (int x = -8; x <= 7; ++x) {
    Place("Wall", "wall", {x + 0.5f, 3.2f}, &world->transform());
    // Replaces the order of about -385 that its height would give, which puts the wall's top far
    // behind the wall pieces at -320 and everything else sorted by height.
    Place("WallTop", "wall_top", {x + 0.5f, 3.85f}, &world->transform(), 1.f)->GetComponent<SpriteRenderer>()->sortingOrder = -1000;
  }
  Place("Receiver", "receiver", {-0.2f, 2.2f}, &world->transform());
  Place("Crate", "box", {1.2f, 0.9f}, &world->transform());
  // Loot, tools and bosses, each sorted by its height: lower on screen is drawn in front.
  Place("GoldBar", "gold_bar", {-0.4f, -1.5f}, &world->transform(), 0.7f);
  Place("Jewel", "jewel", {-1.4f, 0.3f}, &world->transform(), 0.6f);
  Place("Bag", "bag", {0.5f, -0.3f}, &world->transform(), 0.7f);
  Place("Cart", "cart", {-4.4f, -1.0f}, &world->transform(), 0.9f);
  Place("Pan", "pan", {-0.9f, 1.3f}, &world->transform(), 0.6f);
  Place("Chicken", "chicken", {-4.6f, 0.4f}, &world->transform(), 0.7f);
  // The frog's order is -45 and the crate's is -90, which is what puts the frog in front.
  Place("Frog", "frog", {1.3f, 0.45f}, &world->transform(), 1.1f);  // in front of the crate
  Place("Reaper", "reaper", {-3.3f, 1.8f}, &world->transform(), 1.2f);
  Place("Ghost", "ghost", {-5.6f, 1.6f}, &world->transform(), 1.1f);
  Place("Duck", "duck", {1.0f, -0.75f}, &world->transform(), 1.0f);

  GameObject* player = GameObject::Create("Player", &world->transform());
  player->tag = "player";
  player->transform().localPosition = {-2.2f, -0.6f};
  // The group sorts the whole player against the room, starting at 60. The orders of the shadow,
  // body and carried jewel below count only among themselves.
  player->AddComponent<SortingGroup>()->sortingOrder = SortOrderFor(-0.6f);
  // Place takes the order from the local height, which is wrong for stacked parts: the carried
  // jewel at 1.25 would get -125 and vanish behind the body. Hence the fixed -1, 0 and 1.
  Place("Shadow", "shadow", {0, 0.05f}, &player->transform(), 0.6f)->GetComponent<SpriteRenderer>()->sortingOrder = -1;
  Place("Body", "player", {0, 0}, &player->transform(), 1.1f)->GetComponent<SpriteRenderer>()->sortingOrder = 0;
  GameObject* carried = Place("Carried", "jewel", {0, 1.25f}, &player->transform(), 0.4f);
  carried->GetComponent<SpriteRenderer>()->sortingOrder = 1;

  GameObject* lights = GameObject::Create("Lights");
  GameObject* global = GameObject::Create("GlobalLight", &lights->transform());
  auto* gl = global->AddComponent<Light2D>(Light2D::Type::Global);
  gl->intensity = 0.22f;
  gl->color = Color::Hex(0x9fb4ff);
  // As a child of the player, the light is carried along by the controller's movement without any
  // code of its own.
  GameObject* spot = GameObject::Create("SpotLight", &player->transform());
  auto* pl = spot->AddComponent<Light2D>(Light2D::Type::Point);
  spot->transform().localPosition = {0, 0.5f};
  pl->pointLightInnerRadius = 1.2f;
  pl->pointLightOuterRadius = 3.2f;
  pl->intensity = 1;
  pl->color = Color::Hex(0xfff1d6);

  // ---------------------------------------------------------------- UI
  GameObject* canvasObj = GameObject::Create("Canvas");
  canvasObj->AddComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();

  // Top bar: coins, hearts, title, settings and pause.
  GameObject* top = Ui("TopBar", canvas, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1920, 130});
  // Stretches the bar over the full width of the canvas, replacing the fixed 1920. With the
  // anchors at both upper corners, sizeDelta is what is added to their span: nothing in width and
  // 130 in height. The position is set last because it is measured from the anchors.
  RectOf(top)->anchorMin = {0, 1};
  RectOf(top)->anchorMax = {1, 1};
  RectOf(top)->sizeDelta = {0, 130};
  RectOf(top)->SetAnchoredPosition({0, 0});
  top->AddComponent<Image>()->color = Color(0, 0, 0, 0.35f);
  GameObject* coinBox = Ui("Coins", &top->transform(), {0, 0.5f}, {0, 0.5f}, {30, 0}, {300, 90});
  auto* coinBg = coinBox->AddComponent<Image>(Sprites::Get("ui_rounded"));
  coinBg->type = Image::Type::Sliced;
  coinBg->color = Color(0, 0, 0, 0.45f);
  Icon("Icon", &coinBox->transform(), "icon_coin", {0, 0.5f}, {48, 0}, 76);
  Label("Value", &coinBox->transform(), "<color=#FFD23C>1,250</color>", 48, {0, 0.5f}, {0, 0.5f}, {100, 0}, {190, 80},
        TextAnchor::MiddleLeft, true);
  GameObject* hearts = Ui("Hearts", &top->transform(), {0, 0.5f}, {0, 0.5f}, {350, 0}, {260, 90});
  // The centres lie at 34, 100 and 166, so hearts 60 wide have gaps of 6.
  for (int i = 0; i < 3; ++i) Icon("Heart", &hearts->transform(), "icon_heart", {0, 0.5f}, {34 + i * 66.f, 0}, 60);
  Label("Title", &top->transform(), "Loot <color=orange>Run</color> <color=#9fb4ff>engine sandbox</color>", 46, {0.5f, 0.5f},
        {0.5f, 0.5f}, {0, 0}, {760, 100}, TextAnchor::MiddleCenter, true);
  // The offsets run from the bar's right edge to the icon's centre. The icons are 92 wide and 110
  // apart, which leaves 18 between them.
  for (auto [n, s, x] : {std::tuple{"Settings", "icon_gear", -170.f}, std::tuple{"Pause", "icon_pause", -60.f}}) {
    Image* img = Icon(n, &top->transform(), s, {1, 0.5f}, {x, 0}, 92);
    img->gameObject()->AddComponent<Button>();
  }

  // Right panel: buttons, fills, the name field, under a canvas group.
  GameObject* panel = Ui("Panel", canvas, {1, 0.5f}, {1, 0.5f}, {-30, -20}, {560, 780});
  auto* pbg = panel->AddComponent<Image>(Sprites::Get("ui_rounded"));
  pbg->type = Image::Type::Sliced;
  pbg->color = Color(0.09f, 0.1f, 0.16f, 0.88f);
  panel->AddComponent<CanvasGroup>();
  Label("Header", &panel->transform(), "Widgets", 46, {0.5f, 1}, {0.5f, 1}, {0, -24}, {500, 64}, TextAnchor::MiddleCenter, true);
  // The centres at -120 and 120 with a width of 230 leave a gap of 10 between Play and Shop. The
  // rows below are placed by hand from the panel's top edge, so a taller row means moving those
  // beneath it.
  Button* play = MakeButton("Play", &panel->transform(), "Play", Color::Hex(0x39c45a), {0.5f, 1}, {-120, -150}, {230, 110});
  Button* shop = MakeButton("Shop", &panel->transform(), "Shop", Color::Hex(0x8a8f99), {0.5f, 1}, {120, -150}, {230, 110});
  shop->interactable = false;
  Icon("Lock", &shop->transform(), "icon_lock", {1, 1}, {-14, -14}, 54);
  Text* clicks = Label("Clicks", &panel->transform(), "Clicks: <color=#7CFC8A>0</color>", 38, {0.5f, 1}, {0.5f, 1}, {0, -222},
                       {500, 56});

  // Energy bar: a sliced track with a horizontal fill.
  GameObject* bar = Ui("Energy", &panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -300}, {480, 48});
  auto* track = bar->AddComponent<Image>(Sprites::Get("ui_rounded"));
  track->type = Image::Type::Sliced;
  track->color = Color(1, 1, 1, 0.15f);
  // 8 units smaller than the track each way, which leaves a rim of 4 all round.
  GameObject* fillObj = Ui("Fill", &bar->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {472, 40});
  auto* fill = fillObj->AddComponent<Image>(Sprites::Get("white"));
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  // Shows 0.65 of 472, about 307 units. The caption "Energy 65%" is separate fixed text and has to
  // be changed along with this number.
  fill->fillAmount = 0.65f;
  fill->color = Color::Hex(0xffb627);
  Label("Label", &bar->transform(), "Energy 65%", 30, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, 48}, TextAnchor::MiddleCenter, true);

  // Radial fills (a cooldown clock) and a faded group beside them.
  GameObject* radials = Ui("Radials", &panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -385}, {480, 130});
  float amounts[3] = {0.25f, 0.6f, 0.9f};
  for (int i = 0; i < 3; ++i) {
    // The centres lie at 70, 240 and 410, so the last clock ends at 470, inside the row's 480. The
    // pale circle stays visible where the coin over it is not filled.
    GameObject* back = Ui("Clock", &radials->transform(), {0, 0.5f}, {0.5f, 0.5f}, {70 + i * 170.f, 0}, {120, 120});
    back->AddComponent<Image>(Sprites::Get("ui_circle"))->color = Color(1, 1, 1, 0.12f);
    GameObject* r = Ui("Fill", &back->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto* img = r->AddComponent<Image>(Sprites::Get("icon_coin"));
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillAmount = amounts[i];
  }

  // The name field.
  GameObject* field = Ui("Name", &panel->transform(), {0.5f, 0}, {0.5f, 0}, {0, 40}, {480, 90});
  auto* fbg = field->AddComponent<Image>(Sprites::Get("ui_rounded"));
  fbg->type = Image::Type::Sliced;
  fbg->color = Color(1, 1, 1, 0.92f);
  auto* input = field->AddComponent<InputField>();
  input->characterLimit = 12;
  Text* ftext = Label("Text", &field->transform(), "", 40, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 80}, TextAnchor::MiddleLeft);
  ftext->color = Color::Hex(0x1d2333);
  Text* ph = Label("Placeholder", &field->transform(), "Your name…", 40, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 80},
                   TextAnchor::MiddleLeft);
  ph->color = Color(0.3f, 0.33f, 0.4f, 0.6f);
  // Both labels are ordinary texts in the same box; these two links tell the field which one holds
  // the typed name and which one the hint.
  input->textComponent = ftext;
  input->placeholder = ph;
  GameObject* faded = Ui("Faded", &panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -545}, {480, 60});
  // This group lies inside the panel's own group and fades only what is beneath it, so the other
  // widgets keep their full strength.
  faded->AddComponent<CanvasGroup>()->alpha = 0.45f;
  Label("Note", &faded->transform(), "A canvas group at 45 % alpha", 30, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, 60});

  // Bottom: a horizontal scroll list of map cards.
  GameObject* maps = Ui("Maps", canvas, {0, 0}, {0, 0}, {30, 30}, {1250, 250});
  auto* mbg = maps->AddComponent<Image>(Sprites::Get("ui_rounded"));
  mbg->type = Image::Type::Sliced;
  mbg->color = Color(0, 0, 0, 0.45f);
  auto* scroll = maps->AddComponent<ScrollRect>();
  GameObject* viewport = Ui("Viewport", &maps->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1210, 230});
  viewport->AddComponent<RectMask2D>();
  // The width of 100 is only a start: fitWidth lets the layout set it from the cards. Ten cards of
  // 200, nine gaps of 24 and two paddings of 12 make 2240, wider than the viewport's 1210, so
  // there is something to scroll.
  GameObject* content = Ui("Content", &viewport->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 210});
  auto* layout = content->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 24;
  layout->paddingLeft = layout->paddingRight = 12;
  layout->fitWidth = true;
  // One picture for each card: the loop below indexes this list up to 9, so the two lengths must
  // change together.
  const char* pics[] = {"gold_bar", "jewel", "bag", "cart", "pan", "chicken", "frog", "ghost", "duck", "reaper"};
  for (int i = 0; i < 10; ++i) {
    std::string nm = "Map" + std::to_string(i);
    GameObject* card = Ui("Card", &content->transform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // Gives each card a name of its own so that a path can pick it. Names count from 0 and
    // captions from 1: "Map0" shows "Map 1".
    card->name = nm;
    auto* cimg = card->AddComponent<Image>(Sprites::Get("ui_rounded"));
    cimg->type = Image::Type::Sliced;
    // The first three cards are blue; the other seven are grey and get a lock below. This is looks
    // only, as every card has a working Button.
    cimg->color = i < 3 ? Color::Hex(0x3d7be0) : Color::Hex(0x4a4f5c);
    card->AddComponent<Button>();
    Icon("Picture", &card->transform(), pics[i], {0.5f, 0.5f}, {0, 18}, 120);
    Label("Number", &card->transform(), "Map " + std::to_string(i + 1), 30, {0.5f, 0}, {0.5f, 0}, {0, 8}, {190, 40},
          TextAnchor::MiddleCenter, true);
    if (i >= 3) Icon("Lock", &card->transform(), "icon_lock", {1, 1}, {-30, -30}, 56);
  }
  scroll->content = RectOf(content);
  scroll->viewport = RectOf(viewport);

  // The joystick's ring and knob (drawn only; the game's joystick drives them).
  GameObject* joy = Ui("Joystick", canvas, {0, 0}, {0.5f, 0.5f}, {170, 420}, {220, 220});
  joy->AddComponent<Image>(Sprites::Get("ui_ring"));
  // Set off the centre so that the knob is drawn as if pushed to one side.
  Icon("Knob", &joy->transform(), "ui_knob", {0.5f, 0.5f}, {30, 20}, 100);
  Icon("Arrow", &top->transform(), "icon_arrow", {1, 0.5f}, {-565, 0}, 66);
  Icon("Star", &top->transform(), "icon_star", {1, 0.5f}, {-470, 0}, 66);
  Icon("Ad", &top->transform(), "icon_ad", {1, 0.5f}, {-370, 0}, 72);
  Icon("Close", &top->transform(), "icon_close", {1, 0.5f}, {-275, 0}, 66);

  auto* ctl = canvasObj->AddComponent<SandboxController>();
  ctl->clicksText = clicks;
  ctl->player = player;
  ctl->sfx = canvasObj->AddComponent<AudioSource>();
  play->onClick.Add(ctl, &SandboxController::OnClickPlay);
  // The music has a source of its own on the camera, so its loop and volume do not touch the click
  // sound on the canvas.
  auto* music = camObj->AddComponent<AudioSource>();
  music->clip = AudioClips::Get("Bgm");
  music->loop = true;
  music->volume = 0.4f;
  music->playOnAwake = true;
}
