#pragma once
// Frame time and clocks. The engine writes them at the start of every frame; game code reads.
namespace eng {

struct Time {
    // Seconds of game clock this frame (real frame time × timeScale).
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    // Game clock: sum of deltaTime since the engine started.
    static inline float time = 0;
    // The same clock kept in double precision, so long runs wait exactly.
    static inline double preciseTime = 0;
    // Real clock in seconds since start; headless runs advance it by the fixed frame time.
    static inline double realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    static inline int targetFrameRate = 60;
    // Frames started since the engine started; the first frame is 1.
    static inline int frameCount = 0;

    static void reset() {
        deltaTime = unscaledDeltaTime = time = 0;
        preciseTime = 0;
        realtimeSinceStartup = 0;
        timeScale = 1;
        targetFrameRate = 60;
        frameCount = 0;
    }
};

}  // namespace eng
