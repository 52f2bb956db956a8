/*
 * Turns each bridge operation into one static Java call, with a shared path that looks up the
 * method, converts the arguments, makes the call and deals with exceptions. The constructor
 * settles the Java class once, and later calls reuse it along with the method ids cached on first
 * use. Public operations are thin wrappers that choose a method and pass typed arguments to Call,
 * directly or through CallVoid, CallBoolean and CallInt, which reduce a call without an answer to
 * nothing, false or 0. The switch that turns ads off is applied here, before Java is reached.
 */
#include "platform/android/AndroidBridge.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/android/JavaStrings.h"
#include "platform/android/JavaVm.h"

namespace android {

using quelmar::EventData;

namespace {

using JavaMethod = quelmar::BridgeMethod;

// Sizes both the argument array and the local frame in Call, which refuses longer argument lists
// before it writes to the array.
constexpr std::size_t MAX_ARGUMENTS = quelmar::BridgeMethodInfo::MAX_ARGUMENTS;

// The return type is the last character of a JNI signature: "(I)Z" gives 'Z'. Call handles 'Z' and
// 'I' and makes a void call for anything else, so a method with another return type needs a new
// case there.
char ResultLetter(const quelmar::BridgeMethodInfo& info) {
  std::string_view signature = info.signature;
  return signature.back();
}

// The JSON text LogEvent sends: an object of string members, "{}" for a missing map.
std::string EventDataJson(const std::optional<EventData>& eventData) {
  if (!eventData) return "{}";
  // Starting from an explicit object makes an empty map come out as "{}"; a default-constructed
  // json value would dump as "null".
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : *eventData) object[key] = value;
  // Text that is not valid UTF-8 is sent with replacement characters rather than not at all.
  std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.empty() || text == "null") return "{}";
  return text;
}

// Joins several lambdas into one visitor, so std::visit picks the handler by the argument's type.
// There is no deduction guide, so naming it without template arguments relies on C++20 aggregate
// deduction.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

AndroidBridge::AndroidBridge() : AndroidBridge(AndroidBridgeOptions{}) {}

// On every early return but the successful one _javaBridge stays null. The object can still be
// used: each call then logs and gives no answer. Nothing looks the class up again later, so a
// bridge made too early stays disabled for its lifetime.
AndroidBridge::AndroidBridge(AndroidBridgeOptions options) : _options(std::move(options)) {
  // The class kept when the library was loaded serves every thread. Looking it up here works only on a
  // thread that sees the app's class loader, so it is the fallback for classes nobody kept (tests' doubles).
  if (GetJavaVM() == nullptr) {
    engine::Log::Error("AndroidBridge: no Java VM, native calls are disabled");
    return;
  }
  _javaBridge = JavaClass(_options.javaClass);
  if (_javaBridge != nullptr) return;
  JNIEnv* env = CurrentJniEnv();
  if (env == nullptr) {
    engine::Log::Error("AndroidBridge: no JNI environment on this thread, native calls are disabled");
    return;
  }
  if (!LookUpJavaClass(env, _options.javaClass)) {
    engine::Log::Error("AndroidBridge: Java class " + _options.javaClass +
                       " not found (it is looked up when the library is loaded; this thread's class loader does "
                       "not see it)");
    return;
  }
  _javaBridge = JavaClass(_options.javaClass);
}

// The class reference is the process's (kept by JavaClass), not the bridge's.
AndroidBridge::~AndroidBridge() = default;

// The enum value indexes both the id cache and BRIDGE_METHODS, so the table must keep the enum's
// order. Only successful lookups are cached; a missing method is looked up and logged again on
// each call.
jmethodID AndroidBridge::MethodId(JNIEnv* env, quelmar::BridgeMethod method) {
  auto index = static_cast<std::size_t>(method);
  if (_methodIds[index] != nullptr) return _methodIds[index];
  const auto& info = quelmar::BRIDGE_METHODS[index];
  jmethodID id = env->GetStaticMethodID(_javaBridge, info.javaName, info.signature);
  if (id == nullptr) {
    engine::Log::Error(std::string("AndroidBridge: Java method ") + info.javaName + info.signature + " not found on " +
                       _options.javaClass + ": " + TakeJavaException(env));
    return nullptr;
  }
  _methodIds[index] = id;
  return id;
}

// Gives an empty optional when the call was not made or Java threw, and a filled one otherwise; a
// void method that succeeds gives a zeroed jvalue. Arguments must match the Java signature in
// number, order and type, because nothing here compares them with it.
std::optional<jvalue> AndroidBridge::Call(quelmar::BridgeMethod method, std::initializer_list<JavaArgument> arguments) {
  const auto& info = quelmar::InfoOf(method);
  if (_javaBridge == nullptr) {
    engine::Log::Error(std::string("AndroidBridge: ") + info.javaName + " not called, Java class " +
                       _options.javaClass + " is not available");
    return std::nullopt;
  }
  JNIEnv* env = CurrentJniEnv();
  if (env == nullptr) {
    engine::Log::Error(std::string("AndroidBridge: ") + info.javaName +
                       " not called, no JNI environment on this thread");
    return std::nullopt;
  }
  jmethodID id = MethodId(env, method);
  if (id == nullptr) return std::nullopt;
  if (arguments.size() > MAX_ARGUMENTS) {
    engine::Log::Error(std::string("AndroidBridge: ") + info.javaName + " not called, too many arguments");
    return std::nullopt;
  }

  // Every local reference made for the call (argument strings, the exception) goes with the frame; a
  // thread attached from native code would otherwise collect them until it detaches.
  if (env->PushLocalFrame(static_cast<jint>(MAX_ARGUMENTS + 4)) != JNI_OK) {
    engine::Log::Error(std::string("AndroidBridge: ") + info.javaName + " not called: " + TakeJavaException(env));
    return std::nullopt;
  }
  std::array<jvalue, MAX_ARGUMENTS> values{};
  std::size_t count = 0;
  bool argumentsReady = true;
  for (const auto& argument : arguments) {
    jvalue& value = values[count++];
    // jvalue is a union, so each C++ type must fill the member for its Java type: int32_t the int,
    // int64_t the long, bool the boolean, text an object reference.
    std::visit(Overloaded{
                   [&](std::int32_t number) { value.i = number; },
                   [&](std::int64_t number) { value.j = number; },
                   [&](bool flag) { value.z = flag ? JNI_TRUE : JNI_FALSE; },
                   [&](std::string_view text) {
                     value.l = NewJavaString(env, text);
                     if (value.l == nullptr) argumentsReady = false;
                   },
               },
               argument);
    // Without its string the Java method must not run, so the remaining arguments are skipped and
    // so is the call below.
    if (!argumentsReady) break;
  }

  jvalue result{};
  if (argumentsReady) {
    switch (ResultLetter(info)) {
      case 'Z':
        result.z = env->CallStaticBooleanMethodA(_javaBridge, id, values.data());
        break;
      case 'I':
        result.i = env->CallStaticIntMethodA(_javaBridge, id, values.data());
        break;
      default:
        env->CallStaticVoidMethodA(_javaBridge, id, values.data());
        break;
    }
  }
  std::optional<jvalue> answer = result;
  // After a Java exception the returned value means nothing, so the answer is dropped. The
  // exception is taken before the frame is popped, since JNI allows few calls while one is
  // pending.
  if (env->ExceptionCheck()) {
    engine::Log::Error(std::string("AndroidBridge: ") + info.javaName +
                       " failed: " + TakeJavaException(env, ExceptionReport::Describe));
    answer.reset();
  }
  // Null means no reference is carried out of the frame. That suits results that are plain numbers
  // or booleans; an object result would have to be passed through here.
  env->PopLocalFrame(nullptr);
  return answer;
}

void AndroidBridge::CallVoid(quelmar::BridgeMethod method, std::initializer_list<JavaArgument> arguments) {
  (void)Call(method, arguments);
}

// False stands both for Java's own false and for a call that gave no answer; a caller that must
// tell them apart uses Call, as IsOnline does.
bool AndroidBridge::CallBoolean(quelmar::BridgeMethod method, std::initializer_list<JavaArgument> arguments) {
  auto result = Call(method, arguments);
  return result && result->z == JNI_TRUE;
}

std::int32_t AndroidBridge::CallInt(quelmar::BridgeMethod method, std::initializer_list<JavaArgument> arguments) {
  auto result = Call(method, arguments);
  return result ? result->i : 0;
}

// A missing name is sent as empty text. The JSON is kept in a local because the argument is only a
// view of it and must stay valid until the call returns.
void AndroidBridge::LogEvent(const std::optional<std::string>& eventName, const std::optional<EventData>& eventData) {
  std::string json = EventDataJson(eventData);
  engine::Log::Info("AndroidBridge log event: " + json);
  std::string_view name = eventName ? std::string_view(*eventName) : std::string_view();
  CallVoid(JavaMethod::LogEvent, {name, std::string_view(json)});
}

bool AndroidBridge::IsInterAdsAvailable() { return CallBoolean(JavaMethod::IsInterAdsAvailable); }

void AndroidBridge::ShowInterAds(std::int32_t requestCode) {
  if (_options.adsOff) return;
  CallVoid(JavaMethod::ShowInterAds, {requestCode});
}

void AndroidBridge::ShowBanner() {
  if (_options.adsOff) return;
  // Banner and rectangle replace each other: each show first hides the other kind. With ads off
  // the return comes earlier, so nothing is hidden either.
  HideAllRectAds();
  CallVoid(JavaMethod::ShowBanner);
}

void AndroidBridge::ShowRECTAds() {
  if (_options.adsOff) return;
  HideAllBannerAds();
  CallVoid(JavaMethod::ShowRECTAds);
}

void AndroidBridge::HideAllBannerAds() { CallVoid(JavaMethod::HideAllBannerAds); }
void AndroidBridge::HideAllRectAds() { CallVoid(JavaMethod::HideAllRectAds); }
void AndroidBridge::EnableResumeAds() { CallVoid(JavaMethod::EnableResumeAds); }

// A result of 0 can be the configured value or a failed call.
std::int32_t AndroidBridge::GetRemoteConfigIntValue(const std::string& key) {
  return CallInt(JavaMethod::GetRemoteConfigIntValue, {std::string_view(key)});
}

bool AndroidBridge::GetRemoteConfigBoolValue(const std::string& key) {
  return CallBoolean(JavaMethod::GetRemoteConfigBoolValue, {std::string_view(key)});
}

void AndroidBridge::OpenInternetSetting() { CallVoid(JavaMethod::OpenInternetSetting); }
void AndroidBridge::ActiveFlashLight() { CallVoid(JavaMethod::ActiveFlashLight); }
void AndroidBridge::Vibrate(std::int64_t durationInMs) { CallVoid(JavaMethod::Vibrate, {durationInMs}); }
bool AndroidBridge::IsOnline() {
  // Offline puts up the lost-connection popup, which only the library's own report takes down; a question
  // that cannot be asked (logged by Call) is no sign of a lost connection.
  auto result = Call(JavaMethod::IsOnline);
  // CallBoolean would turn a missing answer into false. Here no Java class gives true, while a
  // Java answer of false still gives false.
  return !result || result->z == JNI_TRUE;
}
void AndroidBridge::DisableAdsInter() { CallVoid(JavaMethod::DisableAdsInter); }
void AndroidBridge::EnableAdsInter() { CallVoid(JavaMethod::EnableAdsInter); }
void AndroidBridge::LoadOpenAppAds() { CallVoid(JavaMethod::LoadOpenAppAds); }
void AndroidBridge::ShowOpenAppAds() { CallVoid(JavaMethod::ShowOpenAppAds); }
bool AndroidBridge::IsOpenAppAdsAvailable() { return CallBoolean(JavaMethod::IsOpenAppAdsAvailable); }
bool AndroidBridge::IsConsentFlowFinish() { return CallBoolean(JavaMethod::IsConsentFlowFinish); }
bool AndroidBridge::AdMobCanRequestAds() { return CallBoolean(JavaMethod::AdMobCanRequestAds); }
void AndroidBridge::ShowNativeAdVerySmall(std::int32_t pos) { CallVoid(JavaMethod::ShowNativeAdVerySmall, {pos}); }
void AndroidBridge::HideNativeAdVerySmall() { CallVoid(JavaMethod::HideNativeAdVerySmall); }
void AndroidBridge::ShowNativeAdCollapsible(std::int32_t pos) { CallVoid(JavaMethod::ShowNativeAdCollapsible, {pos}); }
void AndroidBridge::ShowNativeAdMedium(std::int32_t pos) { CallVoid(JavaMethod::ShowNativeAdMedium, {pos}); }
void AndroidBridge::HideAllNativeAds() { CallVoid(JavaMethod::HideAllNativeAds); }

std::int32_t AndroidBridge::GetNativeAdLayoutHeightPx(std::int32_t adType) {
  return CallInt(JavaMethod::GetNativeAdLayoutHeightPx, {adType});
}

void AndroidBridge::SetFreeMedium(bool isFree) { CallVoid(JavaMethod::SetFreeMedium, {isFree}); }

bool AndroidBridge::IsNativeAdReady(std::int32_t adType) { return CallBoolean(JavaMethod::IsNativeAdReady, {adType}); }

void AndroidBridge::SyncAdDisplayPlacement(const std::optional<std::string>& placement) {
  std::string_view text = placement ? std::string_view(*placement) : std::string_view();
  CallVoid(JavaMethod::SyncAdDisplayPlacement, {text});
}

// Four integers of one type go to Java by position, so swapping two would still compile; keep this
// order in step with the Java method.
void AndroidBridge::SyncInterDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd,
                                          std::int32_t adInter) {
  CallVoid(JavaMethod::SyncInterDisplayCount, {count, session, rd, adInter});
}

void AndroidBridge::SyncNativeDisplayCount(std::int32_t count, std::int32_t session, std::int32_t rd,
                                           std::int32_t adInter) {
  CallVoid(JavaMethod::SyncNativeDisplayCount, {count, session, rd, adInter});
}

}  // namespace android
