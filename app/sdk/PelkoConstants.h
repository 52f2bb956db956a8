#pragma once
// Names shared with the native library.

#include <string_view>

namespace quelmar {

struct PelkoConstants {
  static constexpr std::string_view ANDROID_CODE_PACKAGE = "com.pelko.lib";
  static constexpr std::string_view ANDROID_NATIVE_BRIDGE = ".AndroidBridge";
  static constexpr std::string_view ANDROID_BRIDGE_CLASS = "com.pelko.lib.AndroidBridge";
  // The object the native library addresses its callbacks to.
  static constexpr std::string_view SDK_OBJECT_NAME = "PelkoSdkHelper";
  static constexpr std::string_view OPEN_LOGIN_SCENE_FUNC_NAME = "OpenLoginScene";
  static constexpr std::string_view LOG_EVENT_FUNC_NAME = "LogEventOpenApp";
};

static_assert(PelkoConstants::ANDROID_BRIDGE_CLASS == "com.pelko.lib.AndroidBridge");

}  // namespace quelmar
