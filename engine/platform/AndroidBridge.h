#pragma once
// The bridge to the Java side of an Android app, as game code sees it: Java objects made and called
// by class and method name, static methods and fields of Java classes, the current activity, and
// messages from Java back to named objects of the scene.
//
// The desktop build has no Java. Each Java class that code asks for is implemented in C++ and
// registered here under its Java name (RegisterClass). The engine registers the system classes:
//
//   android.app.Activity              the current activity: getResources, getContentResolver,
//                                     getPackageName, startActivity(Intent)
//   android.content.res.Resources     getDisplayMetrics
//   android.util.DisplayMetrics       fields density (DeviceInfo), densityDpi, widthPixels, heightPixels
//   android.content.ContentResolver   a handle only
//   android.provider.Settings$Secure  static getString(resolver, name), static field ANDROID_ID
//   android.content.Intent            new Intent(action), getAction
//
// startActivity logs "android: startActivity <action>" on the desktop, where no system screen
// (Wi-Fi settings and the like) exists to open. Other classes, such as an ad network's bridge, are
// registered by the code that provides them before anyone makes one.
//
// Nothing throws. A class that is not registered, a method or field the class lacks, or arguments
// of the wrong kinds give an error line and an empty value, where a phone would raise a Java
// exception. Calls are made on the main thread.
//
// Messages back: SendMessage(object, method, text) may be called from any thread while the engine
// lives. It is delivered at the start of a later frame, on the main thread, through the engine's
// dispatcher, to each JavaMessageHandler component of the first active object with that name.
// A message that finds no such object, or that no handler takes, is logged and dropped.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class JavaObject;
class AndroidJavaObject;

/// One Java value: null, boolean, int, float, double, String or an object.
class JavaValue {
 public:
  JavaValue() = default;
  JavaValue(bool v) : v_(v) {}
  JavaValue(int v) : v_(v) {}
  JavaValue(float v) : v_(v) {}
  JavaValue(double v) : v_(v) {}
  JavaValue(const char* v) : v_(std::string(v)) {}
  JavaValue(std::string v) : v_(std::move(v)) {}
  JavaValue(std::shared_ptr<JavaObject> v) : v_(std::move(v)) {}
  JavaValue(const AndroidJavaObject& v);

  bool IsNull() const;
  /// Kind letter, as the signature check reads it: z boolean, i int, f float, d double, s String,
  /// o object, n null.
  char Kind() const;
  bool Bool() const;
  int Int() const;
  /// float, double or int as a float; 0 for anything else.
  float Float() const;
  double Double() const;
  /// The String; "" for anything else.
  const std::string& String() const;
  std::shared_ptr<JavaObject> Object() const;

 private:
  std::variant<std::monostate, bool, int, float, double, std::string, std::shared_ptr<JavaObject>> v_;
};

using JavaArgs = std::vector<JavaValue>;

/// A Java class implemented in C++ for the desktop: one instance of it.
class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  virtual ~JavaObject() = default;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  const std::string& className() const { return className_; }
  /// The method's result (an empty JavaValue for void); nullopt when the class has no such method
  /// or the arguments do not fit it (the bridge logs that).
  virtual std::optional<JavaValue> Call(const std::string& method, const JavaArgs& args) = 0;
  /// A public field; nullopt when there is none.
  virtual std::optional<JavaValue> Get(const std::string& /*field*/) const { return std::nullopt; }

 private:
  std::string className_;
};

/// What a registered class offers besides its instances' methods. Each part may be empty.
struct JavaClassDef {
  /// `new` with these arguments; null result (or no constructor) when they do not fit.
  std::function<std::shared_ptr<JavaObject>(const JavaArgs&)> construct;
  std::function<std::optional<JavaValue>(const std::string& method, const JavaArgs&)> callStatic;
  std::function<std::optional<JavaValue>(const std::string& field)> getStatic;
};

/// A handle on a Java object; a default-made or failed one is null and answers every call empty.
class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  explicit AndroidJavaObject(std::shared_ptr<JavaObject> impl) : impl_(std::move(impl)) {}
  /// new className(args...): null, with an error line, when the class is unknown or refuses them.
  explicit AndroidJavaObject(const std::string& className, const JavaArgs& args = {});

  bool IsNull() const { return impl_ == nullptr; }
  const std::shared_ptr<JavaObject>& impl() const { return impl_; }

  JavaValue Call(const std::string& method, const JavaArgs& args = {}) const;
  /// Call whose result is an object (null when it is not).
  AndroidJavaObject CallObject(const std::string& method, const JavaArgs& args = {}) const;
  JavaValue Get(const std::string& field) const;

 private:
  std::shared_ptr<JavaObject> impl_;
};

/// Static methods and fields of a Java class.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
  JavaValue CallStatic(const std::string& method, const JavaArgs& args = {}) const;
  JavaValue GetStatic(const std::string& field) const;

 private:
  std::string className_;
};

/// Implemented by a component that takes messages from the Java side.
class JavaMessageHandler {
 public:
  virtual ~JavaMessageHandler() = default;
  /// One message; false when this handler has no method of that name.
  virtual bool OnJavaMessage(const std::string& method, const std::string& arg) = 0;
};

namespace AndroidBridge {
inline constexpr const char* kActivityClass = "android.app.Activity";
inline constexpr const char* kIntentClass = "android.content.Intent";
inline constexpr const char* kSecureSettingsClass = "android.provider.Settings$Secure";

/// Registers (or replaces) the C++ implementation of a Java class.
void RegisterClass(const std::string& javaName, JavaClassDef def);
void UnregisterClass(const std::string& javaName);
bool HasClass(const std::string& javaName);

/// The app's current activity.
AndroidJavaObject CurrentActivity();

/// Queues a message for the named object (see the header comment). False when no engine runs.
bool SendMessage(const std::string& objectName, const std::string& method, const std::string& arg);

/// True when `args` are of the kinds `signature` lists, one letter each (see JavaValue::Kind); a
/// null passes for an object or a String, as in Java.
bool Matches(const JavaArgs& args, std::string_view signature);
}  // namespace AndroidBridge
