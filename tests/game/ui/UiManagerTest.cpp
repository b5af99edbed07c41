/*
 * Checks the number texts of UiManager: the count/maximum form, the counting tweens and the
 * rounding. Each test owns an Engine and moves time by hand with Tick(), 1/60 s at a step.
 * TweenTextNumbers holds its start for one duration and then counts for another.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/ui/UiManager.h"

namespace {

TEST(NumberTexts, FormatsAndCounts) {
  Engine e;
  Text* t = GameObject::Create("T")->AddComponent<Text>();
  UiManager::TextCollow(t, 2, 3);
  EXPECT_EQ(t->text, "2/<color=green>3</color>");
  UiManager::TextCollow(t, 7.5f, 2.5f);
  EXPECT_EQ(t->text, "8/<color=green>2.5</color>") << "the count rounds, the maximum keeps its form";

  UiManager::TweenTextNumbers(t, 100, 100, 100, 1, true);
  EXPECT_EQ(t->text, "100/<color=green>100</color>");
  for (int i = 0; i < 130; ++i) e.Tick(1 / 60.f);
  EXPECT_EQ(t->text, "100/<color=green>100</color>");

  UiManager::TweenTextNumbers(t, 0, 50, 0, 1, false);
  for (int i = 0; i < 55; ++i) e.Tick(1 / 60.f);
  EXPECT_EQ(t->text, "0") << "the start shows for one duration";
  // 85 ticks are about 1.42 s: one second of hold and 0.42 s of counting, so the text is between 0
  // and 50.
  for (int i = 0; i < 30; ++i) e.Tick(1 / 60.f);
  int mid = std::stoi(t->text);
  EXPECT_GT(mid, 10);
  EXPECT_LT(mid, 40);
  for (int i = 0; i < 40; ++i) e.Tick(1 / 60.f);
  EXPECT_EQ(t->text, "50");

  UiManager::TweenTextNumber(t, 5, 5, 0.1f);
  EXPECT_EQ(t->text, "<color=green>5</color>");
  EXPECT_EQ(UiManager::WholeNumber(-0.2f), "0");
  // Halves go up, not to the even neighbour, which would give 2.
  EXPECT_EQ(UiManager::WholeNumber(2.5f), "3");
  EXPECT_EQ(UiManager::WholeNumber(NAN), "0");
}

TEST(NumberTexts, ATweenDiesWithItsText) {
  Engine e;
  GameObject* g = GameObject::Create("T");
  Text* t = g->AddComponent<Text>();
  Tween count = UiManager::TweenTextNumbers(t, 0, 10, 10, 0.1f, true);
  e.Tick(1 / 60.f);
  ASSERT_TRUE(count.IsActive());
  Destroy(g);
  // The tween is gone by the first tick after Destroy().
  e.Tick(1 / 60.f);
  EXPECT_FALSE(count.IsActive()) << "the count ends with its text";
  EXPECT_EQ(Tweens::Manager().ActiveCount(), 0u);
  for (int i = 0; i < 30; ++i) e.Tick(1 / 60.f);  // under the sanitizer: no write to a dead text
}

}  // namespace
