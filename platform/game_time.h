// The engine clock: frame delta, time since start and frame count, advanced once per engine
// frame by the main loop. With a fixed step every frame lasts exactly 1/60 s, so a run with
// the same input is the same run.
#pragma once

namespace qh::platform::Time {

constexpr float kFixedStep = 1.0f / 60.0f;

float DeltaTime();       // seconds of the current frame
double SinceStart();     // seconds since the first frame
int FrameCount();        // engine frames begun since start, the first is 0
int TargetFrameRate();
void SetTargetFrameRate(int fps);

// Main loop only: begin the next frame, measured (seconds of wall time) or fixed.
void SetFixedStep(bool fixed);
bool IsFixedStep();
void BeginFrame(float measuredSeconds);
// Tests: back to the state before the first frame.
void Reset();

}  // namespace qh::platform::Time
