#pragma once
// The fixed order of work inside one frame. Tests rely on it; keep it as written.
//
//   1. Input            pointer, finger and key events gathered since the last frame
//   2. NativeCallbacks  callbacks of the native library queued since the last frame (any thread)
//   3. Components       OnStart of newly active components, then OnFrame of every active one
//   4. Routines         timed routines that are due
//   5. Tasks            async task continuations that are due (delays, next frame, wait-until)
//   6. Tweens           every running tween steps by its frame delta
//   7. Destroy          objects and components destroyed during the frame; then a pending scene load
//   8. Render           drawing (window or screenshot)

namespace engine {

enum class FramePhase { Input, NativeCallbacks, Components, Routines, Tasks, Tweens, Destroy, Render };

inline constexpr int FRAME_PHASE_COUNT = 8;

}  // namespace engine
