#pragma once
// The one thread-safe piece of the engine: callbacks of the native library (object name, method name,
// one string payload) may be posted from any thread and are delivered on the main thread, in the order
// posted, in the frame's native-callbacks phase.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct NativeCallback {
  std::string objectName;
  std::string methodName;
  std::string payload;
};

class NativeCallbackQueue {
 public:
  using Receiver = std::function<void(const NativeCallback&)>;

  // Any thread.
  void Post(NativeCallback callback);

  // Main thread: who gets the callbacks addressed to `objectName`. One receiver per name; a later one
  // replaces the earlier. Callbacks for a name nobody receives are logged and dropped.
  void SetReceiver(const std::string& objectName, Receiver receiver);
  void RemoveReceiver(const std::string& objectName);

  // Main thread, once per frame: delivers everything posted before the call. Callbacks posted while
  // delivering wait for the next frame.
  void Drain();
  std::size_t PendingCount() const;

 private:
  mutable std::mutex _mutex;
  std::vector<NativeCallback> _pending;
  std::vector<std::pair<std::string, Receiver>> _receivers;
};

}  // namespace engine
