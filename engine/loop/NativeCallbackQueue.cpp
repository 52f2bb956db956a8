/*
 * Hands callbacks from any thread to the receiver registered under their object name. The mutex
 * covers only the pending list, so posting never waits for a running receiver; the receiver list
 * has no lock and must stay with one thread.
 */
#include "engine/loop/NativeCallbackQueue.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void NativeCallbackQueue::Post(NativeCallback callback) {
  std::lock_guard lock(_mutex);
  _pending.push_back(std::move(callback));
}

void NativeCallbackQueue::SetReceiver(const std::string& objectName, Receiver receiver) {
  RemoveReceiver(objectName);
  _receivers.emplace_back(objectName, std::move(receiver));
}

void NativeCallbackQueue::RemoveReceiver(const std::string& objectName) {
  std::erase_if(_receivers, [&](const auto& entry) { return entry.first == objectName; });
}

void NativeCallbackQueue::Drain() {
  std::vector<NativeCallback> batch;
  {
    // The swap empties the queue in one step and the lock ends before a receiver runs, so a
    // receiver may call Post without a deadlock.
    std::lock_guard lock(_mutex);
    batch.swap(_pending);
  }
  for (const auto& callback : batch) {
    auto it = std::find_if(_receivers.begin(), _receivers.end(),
                           [&](const auto& entry) { return entry.first == callback.objectName; });
    if (it == _receivers.end()) {
      EngineLog::Warning("Native callback " + callback.methodName + " for '" + callback.objectName +
                         "' has no receiver; dropped.");
      continue;
    }
    auto receiver = it->second;  // the receiver may replace itself
    receiver(callback);
  }
}

std::size_t NativeCallbackQueue::PendingCount() const {
  std::lock_guard lock(_mutex);
  return _pending.size();
}

}  // namespace engine
