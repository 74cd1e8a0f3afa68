#pragma once
// The ad kit's registration: its component types and enum names for scenes and scripts
// (and the start-up scene's splash), and its script steps:
//   {"ads": {...}}           the simulated SDKs' knobs and user (ads_policy.h), plus the
//                            answers {"close": true} and {"click": true} to the ad on screen
//   {"consent": "accept"}    answers the consent form (now, if one is open, and from then on)
//   {"expect": {"ads": {"fullScreen": "rewarded interstitial" | "none", "banners": n}}}
namespace game {

void registerAdTypes();
void registerAdSteps();

}  // namespace game
