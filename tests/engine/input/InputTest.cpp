/*
 * Covers two tools of scripted play: pointer and key events fed to the platform and read back
 * through Input one tick at a time, and JsonPath lookups with the comparisons made on what they
 * find. Events sent between two ticks are seen together in the next frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/Json.h"
#include "engine/debug/JsonPath.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderFixture.h"

using InputRun = RenderFixture;

TEST_F(InputRun, PointersAreToldApartAndKeysGoDownForOneFrame) {
  ScriptedInput* in = platform->scripted();
  in->Press({100, 100}, 1);
  in->KeyDown(KeyCode::P);
  Tick();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
  in->Press({500, 300}, 2);
  in->Move({120, 90}, 1);
  Tick();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
  // The key was never released, so it is still held though no longer newly down.
  EXPECT_TRUE(Input::GetKey(KeyCode::P));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Finger 1 went from (100,100) to (120,90) since the last tick.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, -10}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  in->Release({500, 300}, 2);
  Tick();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);  // counted in the frame it ends
  Tick();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST(JsonPathRead, ReadsFieldsKeysAndIndicesAndCompares) {
  nlohmann::json doc = {{"objects", {{"A/B.c", {{"position", {1.5, 2, 0}}, {"name", "B.c"}}}}}, {"n", 3}};
  ASSERT_NE(JsonPath::Find(doc, "objects[\"A/B.c\"].position[1]"), nullptr);
  // Quoting the key keeps the dot and slash in it from splitting the path.
  EXPECT_EQ(*JsonPath::Find(doc, "objects[\"A/B.c\"].position[1]"), 2);
  std::string err;
  EXPECT_EQ(JsonPath::Find(doc, "objects[\"A/B.c\"].position[5]", &err), nullptr);
  EXPECT_NE(err.find("[5]"), std::string::npos);
  const auto* n = JsonPath::Find(doc, "n");
  // 3 equals 3.00001 here: numbers compare with a small tolerance.
  EXPECT_TRUE(JsonPath::Compare(n, "==", JsonPath::ParseValue("3.00001")));
  EXPECT_TRUE(JsonPath::Compare(n, "<", JsonPath::ParseValue("4")));
  EXPECT_FALSE(JsonPath::Compare(n, ">", JsonPath::ParseValue("4")));
  // B.c isn't valid JSON, so the value is taken as plain text.
  EXPECT_TRUE(JsonPath::Compare(JsonPath::Find(doc, "objects[\"A/B.c\"].name"), "==", JsonPath::ParseValue("B.c")));
  EXPECT_TRUE(JsonPath::Compare(JsonPath::Find(doc, "objects[\"A/B.c\"].name"), "contains", JsonPath::ParseValue(".c")));
  EXPECT_TRUE(JsonPath::Compare(JsonPath::Find(doc, "nope"), "missing", {}));
  std::string why;
  EXPECT_FALSE(JsonPath::Compare(n, "~", 3, &why));
  EXPECT_NE(why.find("unknown comparison"), std::string::npos);
}
