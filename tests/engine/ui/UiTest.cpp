/*
 * Drives the UI as a player would: the scripted platform supplies presses, moves, releases, keys
 * and typed text, Tick lets the engine act on them, and the tests read component state or, after
 * Draw, pixels. UiFixture sets up a camera and one canvas, and its helpers place boxes and buttons
 * in reference units measured from the parent's centre; ScreenOf turns such units into the pixels
 * that input expects. Input is handed over first and its result read after a Tick, so the order of
 * the two matters. The rich-text and input-text tests need no fixture and call the text code
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RichText.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace {
// The canvas maps 1920×1080 onto the 1280×720 test screen: 1 reference unit is 2/3 pixel.
constexpr float kScale = 2.f / 3.f;
// Takes an offset from the canvas centre in reference units and gives the screen pixel: {-300, 0}
// becomes (440, 360), as 640 - 300 * 2/3 = 440. This holds only while the screen is 1280×720, so
// tests that resize it put the size back.
Vector2 ScreenOf(Vector2 ref) { return {640 + ref.x * kScale, 360 + ref.y * kScale}; }

struct UiFixture : RenderFixture {
  Transform* canvas = nullptr;
  void SetUp() override {
    RenderFixture::SetUp();
    GameObject::Create("Cam")->AddComponent<Camera>()->backgroundColor = Color::black();
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    canvas = &c->transform();
  }
  // Anchor and pivot are both the centre, so pos is the offset of the box's centre from its
  // parent's centre. Without a parent the box goes on the fixture's canvas.
  GameObject* Box(const char* name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent ? parent : canvas);
    RectOf(g)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    g->AddComponent<Image>();
    return g;
  }
  // The button is 200 by 100, so one at {-300, 0} covers x from -400 to -200. The handler keeps
  // the clicks pointer, so the counter has to outlive the last tap on the button.
  Button* MakeButton(const char* name, Vector2 pos, int* clicks, Transform* parent = nullptr) {
    GameObject* g = Box(name, pos, {200, 100}, parent);
    auto* b = g->AddComponent<Button>();
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  // Press and release get a frame each, so the button is seen held before it is let go. id tells
  // fingers apart.
  void Tap(Vector2 screen, int id = 0) {
    platform->scripted()->Press(screen, id);
    Tick();
    platform->scripted()->Release(screen, id);
    Tick();
  }
};
}  // namespace

TEST_F(UiFixture, HitTestPicksTheTopMostTargetAndSkipsNonTargets) {
  GameObject* under = Box("Under", {0, 0}, {400, 400});
  GameObject* over = Box("Over", {0, 0}, {200, 200});
  Tick();
  EXPECT_EQ(EventSystem::RaycastTop(ScreenOf({0, 0})), over);
  EXPECT_EQ(EventSystem::RaycastTop(ScreenOf({150, 0})), under);  // outside the small one
  EXPECT_EQ(EventSystem::RaycastTop(ScreenOf({500, 0})), nullptr);

  over->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(EventSystem::RaycastTop(ScreenOf({0, 0})), under);
  over->GetComponent<Image>()->raycastTarget = true;
  // raycastTarget is switched back on first, so the group alone can be what lets the hit test
  // through to the box below.
  over->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::RaycastTop(ScreenOf({0, 0})), under);
  under->SetActive(false);
  EXPECT_EQ(EventSystem::RaycastTop(ScreenOf({0, 0})), nullptr);

  // A canvas with a higher sorting order lies on top of the first one.
  under->SetActive(true);
  GameObject* top = GameObject::Create("Popup");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  GameObject* cover = Box("Cover", {0, 0}, {100, 100}, &top->transform());
  canvas->gameObject()->GetComponent<Canvas>()->sortingOrder = 1;
  EXPECT_EQ(EventSystem::RaycastTop(ScreenOf({0, 0})), cover);
}

TEST_F(UiFixture, AClickNeedsPressAndReleaseOnTheSameButton) {
  int a = 0, b = 0;
  MakeButton("A", {-300, 0}, &a);
  MakeButton("B", {300, 0}, &b);
  Tick();
  platform->scripted()->Press(ScreenOf({-300, 0}));
  Tick();
  platform->scripted()->Release(ScreenOf({300, 0}));
  Tick();
  EXPECT_EQ(a + b, 0);

  // Leaving and coming back before the release still clicks.
  platform->scripted()->Press(ScreenOf({-300, 0}));
  Tick();
  platform->scripted()->Move(ScreenOf({300, 0}));
  Tick();
  // {-310, 5} is not the point that was pressed but is still inside A, which spans -400 to -200 by
  // -50 to 50. The release has to hit the same button, not the same spot.
  platform->scripted()->Move(ScreenOf({-310, 5}));
  platform->scripted()->Release(ScreenOf({-310, 5}));
  Tick();
  EXPECT_EQ(a, 1);
  Tap(ScreenOf({300, 0}));
  EXPECT_EQ(b, 1);
}

TEST_F(UiFixture, APressedButtonShrinksAndSpringsBack) {
  int n = 0;
  Button* b = MakeButton("A", {0, 0}, &n);
  Tick();
  platform->scripted()->Press(ScreenOf({0, 0}));
  Tick(10);
  EXPECT_TRUE(b->isPressed());
  EXPECT_LT(b->transform().localScale.x, 0.95f);
  platform->scripted()->Release(ScreenOf({0, 0}));
  Tick(30);
  EXPECT_FLOAT_EQ(b->transform().localScale.x, 1.f);
  EXPECT_EQ(n, 1);
}

TEST_F(UiFixture, AButtonThatIsNotInteractableFiresNothingAndPassesThePressOn) {
  int outer = 0, inner = 0;
  Button* parent = MakeButton("Card", {0, 0}, &outer);
  GameObject* g = Box("Buy", {0, 0}, {100, 60}, &parent->transform());
  auto* buy = g->AddComponent<Button>();
  buy->onClick.Add([&] { ++inner; });
  buy->interactable = false;
  Tick();
  Tap(ScreenOf({0, 0}));
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(outer, 1);  // the card behind it still takes the tap
  EXPECT_FLOAT_EQ(g->transform().localScale.x, 1.f);

  // A canvas group that is not interactable locks every button below it.
  buy->interactable = true;
  // buy is made interactable again first, so the group alone is what locks it. The group sits on
  // Card itself and covers that button too, so outer stays at 1 as well.
  parent->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap(ScreenOf({0, 0}));
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(outer, 1);
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesThroughNesting) {
  GameObject* outer = Box("Outer", {0, 0}, {600, 600});
  outer->GetComponent<Image>()->color = Color::clear();
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = Box("Inner", {0, 0}, {300, 300}, &outer->transform());
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  inner->GetComponent<Image>()->color = Color::white();
  // The alphas on the way up are multiplied: 0.5 * 0.5 = 0.25. Setting the outer one to 0 later
  // hides the inner box although its own alpha is still 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.25f);
  Tick();
  Draw();
  // White at a quarter over the black background.
  EXPECT_NEAR(At(640, 360).r, 0.25f, 0.02f);
  outer->GetComponent<CanvasGroup>()->alpha = 0;
  Draw();
  EXPECT_LT(At(640, 360).r, 0.02f);
}

TEST_F(UiFixture, TextDrawsReadablePixelsInItsColourAndWraps) {
  GameObject* g = GameObject::Create("Label", canvas);
  RectOf(g)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
  auto* t = g->AddComponent<Text>("Hello <color=red>World</color>", 60);
  Tick();
  Draw();
  int white = 0, red = 0;
  for (int y = 300; y < 420; ++y)
    for (int x = 440; x < 840; ++x) {
      Color c = At(static_cast<float>(x), static_cast<float>(y));
      // Each comparison adds 0 or 1. White needs green to be high and red needs it to be low, so
      // no pixel is counted twice, and the half-covered edges of letters fall in neither count.
      white += c.r > 0.8f && c.g > 0.8f;
      red += c.r > 0.8f && c.g < 0.2f;
    }
  EXPECT_GT(white, 200);
  EXPECT_GT(red, 200);
  t->text = "one two three four five six seven eight nine ten";
  // The first size ignores the label's width of 600 and the second wraps within it. More than 1.5
  // times the height means that there is at least a second line.
  Vector2 oneLine = t->PreferredSize(false), wrapped = t->PreferredSize(true);
  EXPECT_GT(oneLine.x, 600);
  EXPECT_LE(wrapped.x, 600);
  EXPECT_GT(wrapped.y, oneLine.y * 1.5f);
}

TEST(RichTextParse, HandlesNestedUnknownAndUnclosedTags) {
  const Color base = Color::white();
  struct Case {
    const char* in;
    std::vector<std::pair<std::string, Color>> runs;
  };
  const Color green = Color::Hex(0x008000), red = Color::red(), orange = Color::Hex(0xff8800);
  // Colours nest, so a closing tag goes back to the colour around it: c is red again after the
  // orange b. A colour left open runs to the end, a closing tag with nothing open vanishes, and an
  // unknown tag or one cut off before its bracket stays as text. An unknown colour name leaves the
  // text in the base colour, and neighbours of equal colour become one run, which is why x and y
  // arrive as xy.
  std::vector<Case> cases = {
      {"100/<color=green>100</color>", {{"100/", base}, {"100", green}}},
      {"<color=red>a<color=#FF8800>b</color>c</color>d", {{"a", red}, {"b", orange}, {"c", red}, {"d", base}}},
      {"<color=red>never closed", {{"never closed", red}}},
      {"stray</color> close", {{"stray close", base}}},
      {"<b>bold</b>", {{"<b>bold</b>", base}}},
      {"<color=nosuch>x</color>y", {{"xy", base}}},
      {"a < b <color=red", {{"a < b <color=red", base}}},
      {"", {}},
  };
  for (auto& c : cases) {
    auto runs = RichText::Parse(c.in, base);
    // The loop below indexes both lists by the same i, so a difference in size has to end the test
    // here.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.in;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first) << c.in;
      EXPECT_EQ(runs[i].color, c.runs[i].second) << c.in;
    }
  }
  EXPECT_EQ(RichText::Strip("<color=green>5</color>/<color=#00FF00>10</color>"), "5/10");
}

TEST_F(UiFixture, InputFieldTakesFocusOnTapAndStopsAtItsLimit) {
  GameObject* g = Box("Name", {0, 0}, {400, 80});
  auto* field = g->AddComponent<InputField>();
  field->characterLimit = 5;
  GameObject* tg = GameObject::Create("Text", &g->transform());
  field->textComponent = tg->AddComponent<Text>();
  std::string submitted;
  field->onSubmit.Add([&](const std::string& s) { submitted = s; });
  Tick();
  Tap(ScreenOf({0, 0}));
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(platform->scripted()->textInputOn);
  platform->scripted()->Type("abcdefgh");
  Tick();
  EXPECT_EQ(field->text, "abcde");
  // Backspace leaves abcd, so just one of the two letters typed next fits. The result is five
  // characters but six bytes, which is why the count cannot be the string's length.
  platform->scripted()->KeyDown(KeyCode::Backspace);
  Tick();
  platform->scripted()->Type("éé");  // one character each, cut at the limit
  Tick();
  EXPECT_EQ(field->text, "abcdé");
  EXPECT_EQ(InputField::CharCount(field->text), 5);
  platform->scripted()->KeyDown(KeyCode::Return);
  Tick();
  EXPECT_EQ(submitted, "abcdé");
  EXPECT_FALSE(field->isFocused());

  // A tap elsewhere ends editing too.
  Tap(ScreenOf({0, 0}));
  ASSERT_TRUE(field->isFocused());
  Tap(ScreenOf({600, 300}));
  EXPECT_FALSE(field->isFocused());
}

// What is typed is read as a stored name is: well-formed UTF-8 only, no control characters, and
// the limit counts code points (stray continuation bytes once counted as nothing: 13 were stored
// under a limit of 10).
TEST(InputFieldText, OneUtf8ReadingForTypingAndCounting) {
  struct Case {
    const char* label;
    std::string typed;
    std::string kept;
  };
  // Some literals are split before a letter because a hex escape takes every hex digit that
  // follows it: joined to the b, the last escape would swallow that letter too. kept is what
  // remains of typed under the limit of 10 set in the loop.
  const Case cases[] = {
      {"stray_continuation_bytes", std::string(13, '\x80') + "ab", "ab"},
      {"tab_del_and_newline", "a\tb\x7f\nc", "abc"},
      {"c1_control", "a\xc2\x85" "b", "ab"},
      {"two_byte_letters_cut_at_ten", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"four_byte_sequences", "\xf0\x9f\x98\x80x\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80x\xf0\x9f\x98\x80"},
      {"overlong_slash", "a\xc0\xaf" "b", "ab"},
      {"encoded_surrogate", "a\xed\xa0\x80" "b", "ab"},
      {"beyond_u10ffff", "a\xf4\x90\x80\x80" "b", "ab"},
      {"cut_sequence_at_the_end", "abc\xe2\x82", "abc"},
      {"invalid_lead_bytes", "\xff\xfeRobin", "Robin"},
      {"eleven_plain_letters", "abcdefghijk", "abcdefghij"},
  };
  for (const Case& c : cases) {
    InputField field;
    field.characterLimit = 10;
    field.AppendText(c.typed);
    EXPECT_EQ(field.text, c.kept) << c.label;
    EXPECT_LE(InputField::CharCount(field.text), 10) << c.label;
    // Whatever the case left behind, twelve more letters must bring it to exactly 10: abc takes
    // seven of them, and a text already at ten takes none.
    field.AppendText("zzzzzzzzzzzz");  // the limit counts what is already there
    EXPECT_EQ(InputField::CharCount(field.text), 10) << c.label;
    // This replaces the text instead of adding to it, so the letters appended above must be gone.
    field.SetTextWithoutNotify(c.typed);  // a stored name goes through the same reading
    EXPECT_EQ(field.text, c.kept) << c.label;
  }
}

TEST_F(UiFixture, ScrollViewMovesItsContentByTheDragAndReportsItsPosition) {
  GameObject* view = Box("List", {0, 0}, {1000, 300});
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = GameObject::Create("Content", &view->transform());
  // Anchor and pivot are at the view's left edge. The content is 2000 wide in a view of 1000, so
  // 1000 units are hidden, and a normalized position of 1 means that it has moved 1000 to the
  // left.
  RectOf(content)->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {2000, 300});
  int clicks = 0;
  MakeButton("Entry", {-300, 0}, &clicks, &content->transform());  // a button in the list
  scroll->content = RectOf(content);
  scroll->inertia = false;
  Tick();
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.f);

  // Drag 300 px to the left, starting on the entry: 450 reference units of a hidden 1000.
  Vector2 start = ScreenOf({0, 0});
  platform->scripted()->Press(start);
  Tick();
  platform->scripted()->Move(start + Vector2{-300, 0});
  Tick();
  platform->scripted()->Release(start + Vector2{-300, 0});
  Tick();
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.45f, 0.01f);
  EXPECT_EQ(clicks, 0);  // the drag took the press from the entry

  // Dragging past the end stops at the end.
  platform->scripted()->Press(start);
  Tick();
  // 2000 pixels are 3000 reference units, while only 550 are left to scroll. The move and the
  // release also arrive within one Tick.
  platform->scripted()->Move(start + Vector2{-2000, 0});
  platform->scripted()->Release(start + Vector2{-2000, 0});
  Tick();
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.f, 1e-3f);
  scroll->SetHorizontalNormalizedPosition(0.25f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-3f);
  EXPECT_NEAR(RectOf(content)->anchoredPosition().x, -250.f, 0.5f);
}

TEST_F(UiFixture, AScrollViewWhoseContentOrViewportIsDestroyedKeepsWorkingSafely) {
  GameObject* view = Box("List", {0, 0}, {1000, 300});
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* port = Box("Viewport", {0, 0}, {1000, 300}, &view->transform());
  GameObject* content = GameObject::Create("Content", &port->transform());
  RectOf(content)->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {2000, 300});
  scroll->viewport = RectOf(port);
  scroll->content = RectOf(content);
  int heard = 0;
  scroll->onValueChanged.Add([&](Vector2) { ++heard; });
  Tick();

  // A fling leaves inertia running; then the viewport goes, mid-flight: the view's own rect serves.
  Vector2 start = ScreenOf({0, 0});
  platform->scripted()->Press(start);
  Tick();
  platform->scripted()->Move(start + Vector2{-200, 0});
  Tick();
  platform->scripted()->Release(start + Vector2{-200, 0});
  Tick();
  ASSERT_GT(scroll->velocity.magnitude(), 1.f);
  // The content is moved out first, or it would be destroyed together with the viewport that is
  // its parent.
  content->transform().SetParent(&view->transform(), true);
  Destroy(port);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_FALSE(scroll->viewport);
  EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.f);

  // The content goes while the finger drags it: nothing moves, nothing reads freed memory.
  platform->scripted()->Press(start);
  Tick();
  platform->scripted()->Move(start + Vector2{-100, 0});
  Tick();
  Destroy(content);
  Tick();
  EXPECT_FALSE(scroll->content);
  EXPECT_FALSE(scroll->HandlesDrag());
  platform->scripted()->Move(start + Vector2{-300, 0});
  Tick();
  platform->scripted()->Release(start + Vector2{-300, 0});
  for (int i = 0; i < 3; ++i) Tick();
  // With no content the setters have nothing to move, so the position reads (0, 0) even after 0.5
  // was asked for on both axes.
  scroll->SetHorizontalNormalizedPosition(0.5f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(scroll->normalizedPosition(), Vector2(0, 0));
  EXPECT_GT(heard, 0);

  // A new content brings it back.
  GameObject* fresh = GameObject::Create("Fresh", &view->transform());
  RectOf(fresh)->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {2000, 300});
  scroll->content = RectOf(fresh);
  Tick();
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.f, 1e-3f);
}

TEST_F(UiFixture, AnInputFieldOutlivesItsTextAndPlaceholder) {
  GameObject* g = Box("Name", {0, 0}, {400, 80});
  auto* field = g->AddComponent<InputField>();
  field->textComponent = GameObject::Create("Text", &g->transform())->AddComponent<Text>();
  field->placeholder = GameObject::Create("Hint", &g->transform())->AddComponent<Text>();
  Tick();
  Destroy(field->textComponent->gameObject());
  Destroy(field->placeholder->gameObject());
  // This tick carries out the destruction. From here the field has neither of its two Text
  // components, and typing must still edit the string that the field holds itself.
  Tick();
  EXPECT_FALSE(field->textComponent);
  EXPECT_FALSE(field->placeholder);
  Tap(ScreenOf({0, 0}));
  ASSERT_TRUE(field->isFocused());
  platform->scripted()->Type("abc");
  Tick();
  platform->scripted()->KeyDown(KeyCode::Return);
  Tick();
  EXPECT_EQ(field->text, "abc");
  EXPECT_FALSE(field->isFocused());
}

TEST_F(UiFixture, RectTransformPlacesByAnchorsAndConvertsBetweenSpaces) {
  // Anchored to the lower-right corner, pivot at its own lower-right.
  GameObject* g = GameObject::Create("Corner", canvas);
  // The right edge lies 20 units in from the canvas's right and the bottom edge 30 up. On screen
  // that is 1280 - 13.3 and 20, since WorldRect is in pixels and y grows upwards.
  RectOf(g)->Place({1, 0}, {1, 0}, {-20, 30}, {200, 100});
  Tick();
  Rect w = RectOf(g)->WorldRect();
  EXPECT_NEAR(w.xMax(), 1280 - 20 * kScale, 0.01f);
  EXPECT_NEAR(w.y, 30 * kScale, 0.01f);
  EXPECT_NEAR(w.width, 200 * kScale, 0.01f);

  // A stretched child fills its parent with insets.
  GameObject* child = GameObject::Create("Fill", &g->transform());
  RectOf(child)->Stretch(10, 10, 10, 10);
  EXPECT_NEAR(RectOf(child)->size().x, 180, 1e-3f);
  // World position in another rect's space: the child's centre is 100 left of the corner's pivot.
  Vector2 local = RectOf(g)->WorldToLocal(child->transform().position());
  EXPECT_NEAR(local.x, -100, 1e-3f);
  EXPECT_NEAR(local.y, 50, 1e-3f);

  // When the parent grows (a resize) the anchored position is kept.
  RectOf(canvas->gameObject())->sizeDelta.x += 300;
  Canvas::ForceUpdateCanvases();  // the canvas puts its own size back from the screen
  // A wider screen changes the canvas scale too, so the check below reads the canvas's localScale
  // instead of using kScale.
  Screen::width = 1600;
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(RectOf(g)->anchoredPosition().x, -20, 1e-3f);
  EXPECT_NEAR(RectOf(g)->WorldRect().xMax(), 1600 - 20 * RectOf(canvas->gameObject())->transform().localScale.x, 0.01f);
  Screen::width = 1280;
}

// Expand fits the whole reference area: the height rules on screens wider than 16:9, the width on
// narrower ones; matching one side alone lets the other side of the layout run off the screen.
TEST_F(UiFixture, ExpandFitsTheReferenceAreaOnEveryAspect) {
  auto* c = canvas->gameObject()->GetComponent<Canvas>();
  struct Case {
    int w, h;
    Canvas::ScreenMatchMode mode;
    float match, scale;
  };
  using M = Canvas::ScreenMatchMode;
  // Expand takes the smaller of width / 1920 and height / 1080: 2340x1080 gives 1.22 and 1, so 1.
  // The match value must not matter to it: 1024x768 with a match of 1 yields the width's 0.533,
  // not the height's 0.711. A 0x0 screen must still give a positive factor, the one that belongs
  // to a width of one pixel.
  for (Case k : {Case{1280, 720, M::Expand, 0, 2.f / 3}, Case{2340, 1080, M::Expand, 0, 1}, Case{1024, 768, M::Expand, 1, 1024.f / 1920},
                 Case{1080, 2340, M::Expand, 1, 1080.f / 1920}, Case{1024, 768, M::MatchWidthOrHeight, 1, 768.f / 1080},
                 Case{1024, 768, M::MatchWidthOrHeight, 0, 1024.f / 1920}, Case{0, 0, M::Expand, 0, 1.f / 1920}}) {
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
    Screen::width = k.w;
    Screen::height = k.h;
    c->screenMatchMode = k.mode;
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f);
  }
  // The screen size outlives this test, so it goes back to what kScale and ScreenOf assume.
  Screen::width = 1280;
  Screen::height = 720;
  c->screenMatchMode = M::MatchWidthOrHeight;
  c->matchWidthOrHeight = 0.5f;
}

TEST_F(UiFixture, TwoFingersPressTwoButtonsIndependently) {
  int a = 0, b = 0;
  MakeButton("A", {-300, 0}, &a);
  MakeButton("B", {300, 0}, &b);
  Tick();
  platform->scripted()->Press(ScreenOf({-300, 0}), 1);
  Tick();
  platform->scripted()->Press(ScreenOf({300, 0}), 2);
  Tick();
  // Finger 2 finishes its click while finger 1 is still held, so each finger needs its own record
  // of what it pressed.
  platform->scripted()->Release(ScreenOf({300, 0}), 2);
  Tick();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0);  // the first finger is still down
  // Releasing finger 1 over B does not click B: its press began on A.
  platform->scripted()->Move(ScreenOf({300, 0}), 1);
  platform->scripted()->Release(ScreenOf({300, 0}), 1);
  Tick();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(UiFixture, CanvasesAreListedAsTheyAreEnabledAndDisabled) {
  Canvas* first = canvas->gameObject()->GetComponent<Canvas>();
  auto* later = GameObject::Create("Later")->AddComponent<Canvas>();
  auto* below = GameObject::Create("Below")->AddComponent<Canvas>();
  below->sortingOrder = -1;
  GameObject::Create("Nested", &later->transform())->AddComponent<Canvas>();  // drawn by its root
  using List = std::vector<Canvas*>;
  // sortingOrder decides first, so below leads with -1. first and later tie and fall back to
  // creation order.
  EXPECT_EQ(Canvas::Sorted(), (List{below, first, later}));
  // Enabled again after `later`: ties still keep the creation order.
  first->SetEnabled(false);
  EXPECT_EQ(Canvas::Sorted(), (List{below, later}));
  first->SetEnabled(true);
  EXPECT_EQ(Canvas::Sorted(), (List{below, first, later}));
  below->gameObject()->SetActive(false);
  Destroy(later->gameObject());
  EXPECT_EQ(Canvas::Sorted(), (List{first}));  // pending destruction already drops out
  Tick();
  EXPECT_EQ(Canvas::Sorted(), (List{first}));
  below->gameObject()->SetActive(true);
  EXPECT_EQ(Canvas::Sorted(), (List{below, first}));
}

TEST_F(UiFixture, AClickThatSwapsCanvasesLeavesTheNextTapToTheNewOne) {
  GameObject* popup = GameObject::Create("Popup");
  popup->AddComponent<Canvas>();
  int popupClicks = 0;
  MakeButton("Close", {0, 0}, &popupClicks, &popup->transform());
  popup->SetActive(false);
  int clicks = 0;
  // Open sits at the very spot where Close will appear, so both taps hit the same pixel and only
  // the active canvas decides which button gets them.
  Button* open = MakeButton("Open", {0, 0}, &clicks);
  GameObject* home = canvas->gameObject();
  open->onClick.Add([home, popup] {
    home->SetActive(false);
    popup->SetActive(true);
    // home holds the button whose click is being handled here. Destruction waits for the end of
    // the frame, so the handler can finish first.
    Destroy(home);
  });
  Tap(ScreenOf({0, 0}));
  EXPECT_EQ(clicks, 1);
  Tap(ScreenOf({0, 0}));
  EXPECT_EQ(popupClicks, 1);
  EXPECT_EQ(Canvas::Sorted().size(), 1u);
}
