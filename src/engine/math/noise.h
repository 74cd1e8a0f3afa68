#pragma once
// Smooth two-dimensional gradient noise: continuous, with continuous slope, repeating every
// 256 units on each axis. Values lie about 0..1 around 0.5 (they can stray a little past
// either end), and neighbouring points give neighbouring values, unlike white noise.
namespace engine {

float perlinNoise(float x, float y);

}  // namespace engine
