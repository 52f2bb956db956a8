#pragma once
// The way back from Java: com.pelko.lib.AndroidBridge.nativeDeliverCallback(objectName, methodName,
// payload) lands here, on whatever thread Java called it from, and is posted to the engine's queue of
// native callbacks, which hands it to the named receiver on the main thread.

#include <jni.h>

#include <cstddef>

#include "engine/loop/NativeCallbackQueue.h"

namespace android {

// The queue that callbacks go to; null stops delivery. Once this returns, no Java thread touches the
// previous queue any more, so it may be destroyed. Main thread: it also logs the callbacks that were
// dropped since the last call because no queue was set (a Java thread must not write the log itself).
void SetCallbackQueue(engine::NativeCallbackQueue* queue);

// Binds the native method to this library for class com.pelko.lib.AndroidBridge, for hosts where the
// exported symbol is not looked up (a VM started by the host itself). Logs and answers false when the
// class or its native method declaration is missing.
bool RegisterNatives(JNIEnv* env);

// How many callbacks were dropped since the last SetCallbackQueue.
std::size_t DroppedCallbackCount();

}  // namespace android

extern "C" JNIEXPORT void JNICALL Java_com_pelko_lib_AndroidBridge_nativeDeliverCallback(JNIEnv* env, jclass type,
                                                                                         jstring objectName,
                                                                                         jstring methodName,
                                                                                         jstring payload);
