/*
 * Stands in for Java by looking class names up in a registry of C++ implementations, built with
 * the system classes and the one activity on first use. Making an object or calling a static
 * member goes through Find to the class definition's functions; instance calls go straight to the
 * object. Implementations return nullopt when a name or its arguments do not fit, and the handles
 * turn that into an error line and an empty value. Messages go the other way: SendMessage queues
 * Deliver on the current engine's dispatcher.
 */
#include "engine/platform/AndroidBridge.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

// ---------------------------------------------------------------- values

JavaValue::JavaValue(const AndroidJavaObject& v) : v_(v.impl()) {
  // A null handle is stored as the plain null state, not as an empty object pointer. IsNull
  // accepts both forms, because the shared_ptr constructor can still store an empty one.
  if (!v.impl()) v_ = std::monostate{};
}

bool JavaValue::IsNull() const {
  if (std::holds_alternative<std::monostate>(v_)) return true;
  const auto* o = std::get_if<std::shared_ptr<JavaObject>>(&v_);
  return o && !*o;
}

char JavaValue::Kind() const {
  // Null goes first: an empty object pointer sits at index 6 and would otherwise read as 'o'. The
  // case numbers follow the order of the types in v_, so reordering the variant means renumbering
  // them here.
  if (IsNull()) return 'n';
  switch (v_.index()) {
    case 1: return 'z';
    case 2: return 'i';
    case 3: return 'f';
    case 4: return 'd';
    case 5: return 's';
    default: return 'o';
  }
}

bool JavaValue::Bool() const {
  const bool* b = std::get_if<bool>(&v_);
  return b && *b;
}

// No conversion: a float 2.9 gives 0, not 2, while Double also accepts int and float.
int JavaValue::Int() const {
  const int* i = std::get_if<int>(&v_);
  return i ? *i : 0;
}

double JavaValue::Double() const {
  if (const double* d = std::get_if<double>(&v_)) return *d;
  if (const float* f = std::get_if<float>(&v_)) return *f;
  if (const int* i = std::get_if<int>(&v_)) return *i;
  return 0;
}

float JavaValue::Float() const { return static_cast<float>(Double()); }

const std::string& JavaValue::String() const {
  // Static, so that the returned reference stays valid when there is no string. Otherwise it
  // points into this value and lasts no longer than it.
  static const std::string empty;
  const std::string* s = std::get_if<std::string>(&v_);
  return s ? *s : empty;
}

std::shared_ptr<JavaObject> JavaValue::Object() const {
  const auto* o = std::get_if<std::shared_ptr<JavaObject>>(&v_);
  return o ? *o : nullptr;
}

// ---------------------------------------------------------------- the system classes

namespace {

// A Java class whose methods take no state of their own: a table of name, signature and body.
class TableObject : public JavaObject {
 public:
  struct Method {
    const char* name;
    const char* signature;
    std::function<JavaValue(const JavaArgs&)> body;
  };
  TableObject(std::string className, std::vector<Method> methods, std::map<std::string, JavaValue> fields = {})
      : JavaObject(std::move(className)), methods_(std::move(methods)), fields_(std::move(fields)) {}

  // The first entry whose name and argument kinds both fit wins, so overloads can share a name. A
  // null argument fits both 'o' and 's', and then the table order decides.
  std::optional<JavaValue> Call(const std::string& method, const JavaArgs& args) override {
    for (const Method& m : methods_)
      if (method == m.name && AndroidBridge::Matches(args, m.signature)) return m.body(args);
    return std::nullopt;
  }
  std::optional<JavaValue> Get(const std::string& field) const override {
    auto it = fields_.find(field);
    if (it == fields_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::vector<Method> methods_;
  std::map<std::string, JavaValue> fields_;
};

constexpr const char* kResourcesClass = "android.content.res.Resources";
constexpr const char* kDisplayMetricsClass = "android.util.DisplayMetrics";
constexpr const char* kContentResolverClass = "android.content.ContentResolver";
constexpr const char* kAndroidIdName = "android_id";

std::shared_ptr<JavaObject> NewDisplayMetrics() {
  // Read when asked, as a phone's metrics follow the screen.
  const float d = DeviceInfo::density();
  // A density of 2.625 gives 420. Infinite or NaN densities give 0, and the range test below keeps
  // the cast to int defined, since casting an out-of-range double is not.
  const double dpi = std::isfinite(d) ? std::round(static_cast<double>(d) * 160) : 0;
  return std::make_shared<TableObject>(kDisplayMetricsClass, std::vector<TableObject::Method>{},
                                       std::map<std::string, JavaValue>{{"density", d},
                                                                        {"densityDpi", dpi > 0 && dpi < 1e6 ? static_cast<int>(dpi) : 0},
                                                                        {"widthPixels", Screen::width},
                                                                        {"heightPixels", Screen::height}});
}

std::shared_ptr<JavaObject> NewResources() {
  return std::make_shared<TableObject>(
      kResourcesClass, std::vector<TableObject::Method>{{"getDisplayMetrics", "", [](const JavaArgs&) { return JavaValue(NewDisplayMetrics()); }}});
}

std::shared_ptr<JavaObject> NewIntent(const std::string& action) {
  return std::make_shared<TableObject>(
      AndroidBridge::kIntentClass, std::vector<TableObject::Method>{{"getAction", "", [action](const JavaArgs&) { return JavaValue(action); }}});
}

std::shared_ptr<JavaObject> NewActivity() {
  auto resolver = std::make_shared<TableObject>(kContentResolverClass, std::vector<TableObject::Method>{});
  std::vector<TableObject::Method> methods{
      {"getResources", "", [](const JavaArgs&) { return JavaValue(NewResources()); }},
      {"getContentResolver", "", [resolver](const JavaArgs&) { return JavaValue(std::static_pointer_cast<JavaObject>(resolver)); }},
      {"getPackageName", "", [](const JavaArgs&) { return JavaValue(Application::identifier); }},
      {"startActivity", "o",
       [](const JavaArgs& a) {
         // a[0] exists because Call matched the signature "o" before running this body. Null also
         // matches 'o', hence the test for an empty pointer.
         std::shared_ptr<JavaObject> intent = a[0].Object();
         if (!intent || intent->className() != AndroidBridge::kIntentClass) {
           LogError("android: startActivity needs an Intent");
           return JavaValue();
         }
         // Copied, not bound by reference: String() refers into a temporary that is gone at the
         // end of this statement.
         const std::string action = intent->Call("getAction", {}).value_or(JavaValue()).String();
         // The desktop has no system screens to open; the request is all there is to show.
         Log("android: startActivity " + action);
         return JavaValue();
       }},
  };
  return std::make_shared<TableObject>(AndroidBridge::kActivityClass, std::move(methods));
}

struct Registry {
  std::mutex mu;
  std::map<std::string, JavaClassDef> classes;
  std::shared_ptr<JavaObject> activity;

  // Runs while the static in R() is being initialised, so nothing called from here may reach R()
  // again, directly or through Find or CurrentActivity. The lambdas run later and may.
  Registry() {
    activity = NewActivity();
    classes[AndroidBridge::kIntentClass].construct = [](const JavaArgs& a) -> std::shared_ptr<JavaObject> {
      // A null result becomes the missing-constructor error line. A null action passes "s" and
      // gives an Intent whose action is "".
      if (!AndroidBridge::Matches(a, "s")) return nullptr;
      return NewIntent(a[0].String());
    };
    JavaClassDef& secure = classes[AndroidBridge::kSecureSettingsClass];
    secure.callStatic = [](const std::string& method, const JavaArgs& a) -> std::optional<JavaValue> {
      if (method != "getString" || !AndroidBridge::Matches(a, "os")) return std::nullopt;
      auto resolver = a[0].Object();
      // A null resolver passes the kind check above but is refused here. CallStatic logs nullopt
      // as a missing method, unlike the empty JavaValue below, which is a valid null result.
      if (!resolver || resolver->className() != kContentResolverClass) return std::nullopt;
      // Settings the desktop does not keep read as null, as unknown names do on a phone.
      if (a[1].String() != kAndroidIdName) return JavaValue();
      return JavaValue(DeviceInfo::SecureId());
    };
    secure.getStatic = [](const std::string& field) -> std::optional<JavaValue> {
      if (field == "ANDROID_ID") return JavaValue(kAndroidIdName);
      return std::nullopt;
    };
    classes[AndroidBridge::kActivityClass] = {};  // the one activity is the current one; no `new`
  }
};

Registry& R() {
  static Registry r;
  return r;
}

// Returns a copy, so the caller runs the class's functions after the lock is released. Under the
// lock, a function that made another Java object by name would deadlock, since the mutex is not
// recursive.
std::optional<JavaClassDef> Find(const std::string& name) {
  std::lock_guard<std::mutex> lock(R().mu);
  auto it = R().classes.find(name);
  if (it == R().classes.end()) return std::nullopt;
  return it->second;
}

std::string Kinds(const JavaArgs& args) {
  std::string k;
  for (const JavaValue& a : args) k += a.Kind();
  return k;
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& arg) {
  GameObject* go = GameObject::Find(objectName);
  if (!go) {
    LogWarning("android: message " + method + " to " + objectName + ": no active object of that name; dropped");
    return;
  }
  // Handlers are taken first and checked alive per call: one may destroy or add components.
  std::vector<Ref<Component>> handlers;
  for (Component* c : go->GetComponents<Component>())
    if (dynamic_cast<JavaMessageHandler*>(c)) handlers.emplace_back(c);
  bool taken = false;
  for (Ref<Component>& c : handlers) {
    if (!c) continue;
    // Every handler still alive is asked, even after one has taken the message. The cast cannot
    // give null here, as only components that passed the same cast were collected.
    if (dynamic_cast<JavaMessageHandler*>(c.get())->OnJavaMessage(method, arg)) taken = true;
  }
  if (!taken) LogWarning("android: message " + method + " to " + objectName + ": no component on it takes that method; dropped");
}
}  // namespace

// ---------------------------------------------------------------- handles

AndroidJavaObject::AndroidJavaObject(const std::string& className, const JavaArgs& args) {
  auto def = Find(className);
  if (!def) {
    LogError("android: class " + className + " is not available");
    return;
  }
  if (def->construct) impl_ = def->construct(args);
  if (!impl_) LogError("android: no constructor " + className + "(" + Kinds(args) + ")");
}

JavaValue AndroidJavaObject::Call(const std::string& method, const JavaArgs& args) const {
  if (!impl_) {
    LogError("android: " + method + " called on a null object");
    return {};
  }
  if (auto r = impl_->Call(method, args)) return *r;
  LogError("android: no method " + impl_->className() + "." + method + "(" + Kinds(args) + ")");
  return {};
}

// A result that is not an object gives a null handle without an error line; the next call on that
// handle logs one.
AndroidJavaObject AndroidJavaObject::CallObject(const std::string& method, const JavaArgs& args) const {
  return AndroidJavaObject(Call(method, args).Object());
}

JavaValue AndroidJavaObject::Get(const std::string& field) const {
  if (!impl_) {
    LogError("android: field " + field + " read on a null object");
    return {};
  }
  if (auto r = impl_->Get(field)) return *r;
  LogError("android: no field " + impl_->className() + "." + field);
  return {};
}

JavaValue AndroidJavaClass::CallStatic(const std::string& method, const JavaArgs& args) const {
  auto def = Find(className_);
  // An empty std::function throws when called, so the part is tested first. Unknown class, missing
  // part and nullopt all end in the same error line.
  if (def && def->callStatic)
    if (auto r = def->callStatic(method, args)) return *r;
  LogError("android: no static method " + className_ + "." + method + "(" + Kinds(args) + ")");
  return {};
}

JavaValue AndroidJavaClass::GetStatic(const std::string& field) const {
  auto def = Find(className_);
  if (def && def->getStatic)
    if (auto r = def->getStatic(field)) return *r;
  LogError("android: no static field " + className_ + "." + field);
  return {};
}

// ---------------------------------------------------------------- registry and messages

void AndroidBridge::RegisterClass(const std::string& javaName, JavaClassDef def) {
  std::lock_guard<std::mutex> lock(R().mu);
  R().classes[javaName] = std::move(def);
}

void AndroidBridge::UnregisterClass(const std::string& javaName) {
  std::lock_guard<std::mutex> lock(R().mu);
  // Objects already made live on through their handles, and the activity is held apart from the
  // map, so CurrentActivity works even with its class removed.
  R().classes.erase(javaName);
}

bool AndroidBridge::HasClass(const std::string& javaName) { return Find(javaName).has_value(); }

AndroidJavaObject AndroidBridge::CurrentActivity() {
  std::lock_guard<std::mutex> lock(R().mu);
  return AndroidJavaObject(R().activity);
}

bool AndroidBridge::SendMessage(const std::string& objectName, const std::string& method, const std::string& arg) {
  Engine* e = Engine::Current();
  if (!e) return false;
  // The strings are captured by value because Deliver runs after the caller's references may have
  // gone. True therefore means queued, not that an object took the message.
  e->dispatcher().Post([objectName, method, arg] { Deliver(objectName, method, arg); });
  return true;
}

// Kinds must agree exactly, with no widening: an int does not pass for 'f'. Null and "android_id"
// have kinds n and s and so fit "os"; null for 'i' fails.
bool AndroidBridge::Matches(const JavaArgs& args, std::string_view signature) {
  if (args.size() != signature.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const char want = signature[i], got = args[i].Kind();
    if (got == want) continue;
    if (got == 'n' && (want == 'o' || want == 's')) continue;
    return false;
  }
  return true;
}
