#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

struct DeviceGuard {
  DeviceGuard(float density, std::string id) {
    DeviceInfo::SetDensity(density);
    DeviceInfo::SetSecureIdOverride(std::move(id));
  }
  ~DeviceGuard() {
    DeviceInfo::SetDensity(1);
    DeviceInfo::SetSecureIdOverride(std::nullopt);
  }
};

TEST(AndroidBridge, SystemClassesAnswerWhatThePhoneWould) {
  DeviceGuard device(2.75f, "9774d56d682e549c");
  AndroidJavaObject activity = AndroidBridge::CurrentActivity();
  AndroidJavaObject metrics = activity.CallObject("getResources").CallObject("getDisplayMetrics");
  EXPECT_FLOAT_EQ(metrics.Get("density").Float(), 2.75f);
  EXPECT_EQ(metrics.Get("densityDpi").Int(), 440);

  AndroidJavaClass secure(AndroidBridge::kSecureSettingsClass);
  JavaValue key = secure.GetStatic("ANDROID_ID");
  EXPECT_EQ(secure.CallStatic("getString", {activity.CallObject("getContentResolver"), key}).String(), "9774d56d682e549c");
  EXPECT_TRUE(secure.CallStatic("getString", {activity.CallObject("getContentResolver"), "bluetooth_name"}).IsNull());

  LogCapture log;
  AndroidJavaObject intent(AndroidBridge::kIntentClass, {"android.settings.WIFI_SETTINGS"});
  activity.Call("startActivity", {intent});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "android: startActivity android.settings.WIFI_SETTINGS"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "android:"));
}

// What a phone answers with a Java exception is an error line and an empty value here.
struct BadCall {
  const char* label;
  std::function<JavaValue()> call;
  const char* logged;
};

class BridgeErrors : public ::testing::TestWithParam<BadCall> {};

TEST_P(BridgeErrors, LogAndAnswerEmpty) {
  LogCapture log;
  EXPECT_TRUE(GetParam().call().IsNull());
  EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged)) << (log.Entries().empty() ? "" : log.Entries().back().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeErrors,
    ::testing::Values(
        BadCall{"unknown_class", [] { return JavaValue(AndroidJavaObject("com.example.Missing")); }, "class com.example.Missing is not available"},
        BadCall{"no_constructor", [] { return JavaValue(AndroidJavaObject(AndroidBridge::kActivityClass)); }, "no constructor android.app.Activity()"},
        BadCall{"constructor_kinds", [] { return JavaValue(AndroidJavaObject(AndroidBridge::kIntentClass, {3})); }, "no constructor android.content.Intent(i)"},
        BadCall{"unknown_method", [] { return AndroidBridge::CurrentActivity().Call("finishAffinity"); }, "no method android.app.Activity.finishAffinity()"},
        BadCall{"method_kinds", [] { return AndroidBridge::CurrentActivity().Call("startActivity", {"wifi"}); }, "startActivity(s)"},
        BadCall{"intent_expected", [] { return AndroidBridge::CurrentActivity().Call("startActivity", {AndroidBridge::CurrentActivity()}); },
                "startActivity needs an Intent"},
        BadCall{"unknown_field", [] { return AndroidBridge::CurrentActivity().Get("density"); }, "no field android.app.Activity.density"},
        BadCall{"null_object", [] { return AndroidJavaObject().Call("getResources"); }, "getResources called on a null object"},
        BadCall{"static_kinds", [] { return AndroidJavaClass(AndroidBridge::kSecureSettingsClass).CallStatic("getString", {"android_id"}); },
                "no static method android.provider.Settings$Secure.getString(s)"},
        BadCall{"static_field", [] { return AndroidJavaClass(AndroidBridge::kSecureSettingsClass).GetStatic("BLUETOOTH_NAME"); },
                "no static field"}),
    [](const auto& info) { return std::string(info.param.label); });

// A class registered from C++ is made and called by its Java name; null passes for an object.
TEST(AndroidBridge, RegisteredClassesAreMadeByName) {
  struct Counter : JavaObject {
    int n;
    explicit Counter(int start) : JavaObject("com.example.Counter"), n(start) {}
    std::optional<JavaValue> Call(const std::string& method, const JavaArgs& args) override {
      if (method == "add" && AndroidBridge::Matches(args, "io")) return JavaValue(n += args[0].Int());
      return std::nullopt;
    }
  };
  JavaClassDef def;
  def.construct = [](const JavaArgs& a) -> std::shared_ptr<JavaObject> {
    if (!AndroidBridge::Matches(a, "i")) return nullptr;
    return std::make_shared<Counter>(a[0].Int());
  };
  AndroidBridge::RegisterClass("com.example.Counter", def);
  AndroidJavaObject c("com.example.Counter", {40});
  EXPECT_EQ(c.Call("add", {2, JavaValue()}).Int(), 42);
  EXPECT_TRUE(AndroidBridge::HasClass("com.example.Counter"));
  AndroidBridge::UnregisterClass("com.example.Counter");
  EXPECT_FALSE(AndroidBridge::HasClass("com.example.Counter"));
  EXPECT_EQ(c.Call("add", {1, JavaValue()}).Int(), 43);  // made objects outlive their registration
}

struct Receiver : Component, JavaMessageHandler {
  std::vector<std::string>* seen = nullptr;
  bool destroyOwn = false;
  bool OnJavaMessage(const std::string& method, const std::string& arg) override {
    if (method != "Loaded") return false;
    seen->push_back(name() + ":" + arg);
    if (destroyOwn) Destroy(gameObject());
    return true;
  }
};

TEST(AndroidBridge, MessagesReachTheNamedObjectOnTheMainThreadInALaterFrame) {
  std::vector<std::string> seen;
  Engine e;
  GameObject* go = GameObject::Create("MngBridge");
  auto* a = go->AddComponent<Receiver>();
  a->seen = &seen;
  a->destroyOwn = true;  // the object goes at the frame's end; the second receiver still hears it
  go->AddComponent<Receiver>()->seen = &seen;

  std::thread java([] { AndroidBridge::SendMessage("MngBridge", "Loaded", "slot_1"); });
  java.join();
  AndroidBridge::SendMessage("MngBridge", "Loaded", "slot_2");
  EXPECT_TRUE(seen.empty());  // never inside the call
  LogCapture log;
  e.Tick(1.f / 60);
  EXPECT_EQ(seen, (std::vector<std::string>{"MngBridge:slot_1", "MngBridge:slot_1"}));
  // An object on its way out takes no more messages, even in the frame that destroys it.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "message Loaded to MngBridge: no active object of that name; dropped"));

  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Receiver>()->seen = &seen;
  AndroidBridge::SendMessage("Other", "Shown", "slot_1");
  e.Tick(1.f / 60);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "message Shown to Other: no component on it takes that method; dropped"));
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
