#pragma once
// How a bird's wings move over time: bursts of beats, and for the slow, broad-winged
// fliers a glide between bursts, wings held in a shallow V. Pure function of time, so it
// costs nothing to keep and a replayed moment (bullet time) shows the same pose.
namespace render {

// Wing raise in degrees for a bird beating `cycle` times a second through ±`amplitude`
// degrees; `phase` (radians) sets where in its pattern this bird is, so a flock does not
// beat or glide in step. Zero when `cycle` is not positive.
float wingBeatDegrees(double time, float cycle, float amplitude, double phase);

// Beats of gliding after each burst for a bird beating `cycle` times a second: none for the
// small fast fliers, several for a soaring eagle.
int glideBeats(float cycle);

}  // namespace render
