#pragma once
// The phone's notification scheduler: JNI static calls on the app's Java class that drives Android's
// notification manager and alarms (com.quelmar.app.LocalNotifications). Fire times cross as local dates
// and times "YYYY-MM-DDTHH:MM:SS". A call that cannot be made (no VM, class or method missing, a Java
// exception) is logged and answers an unknown channel, id 0 or the status Unavailable.

#include <jni.h>

#include <functional>
#include <string>

#include "engine/device/INotificationScheduler.h"

namespace android {

class AndroidNotificationScheduler final : public engine::INotificationScheduler {
 public:
  static constexpr const char* JAVA_CLASS = "com/quelmar/app/LocalNotifications";

  // Another class stands in for the Java one in tests.
  explicit AndroidNotificationScheduler(std::string javaClass = JAVA_CLASS);
  ~AndroidNotificationScheduler() override;
  AndroidNotificationScheduler(const AndroidNotificationScheduler&) = delete;
  AndroidNotificationScheduler& operator=(const AndroidNotificationScheduler&) = delete;

  bool HasJavaClass() const { return _javaClass != nullptr; }

  engine::NotificationChannel GetChannel(const std::string& id) override;
  void RegisterChannel(const engine::NotificationChannel& channel) override;
  int Send(const engine::Notification& notification, const std::string& channelId) override;
  void Cancel(int id) override;
  engine::NotificationStatus Status(int id) override;

 private:
  // Runs `call` with the method's id inside a local frame; false (logged) when it could not be made or
  // Java threw.
  bool Call(const char* name, const char* signature, const std::function<void(JNIEnv*, jmethodID)>& call);

  std::string _javaClassName;
  jclass _javaClass = nullptr;
};

}  // namespace android
