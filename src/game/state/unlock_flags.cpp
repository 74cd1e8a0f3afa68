/*
 * Turns the 1-based environment and bird numbers of the menus into the matching flag arrays of
 * DataCentre, and opens the next level or environment after a win. The lookups return pointers
 * into the live record, so writing through them changes it at once. openAfterWinning() combines
 * them using the current EnvID and the bird chosen there.
 */
#include "game/state/unlock_flags.h"

#include <algorithm>
#include <array>

namespace game {
namespace {
using D = DataCentre;
}

DataCentre::BirdLevels* levelFlagsOf(int env, int bird) {
  static const std::array<std::array<D::BirdLevels*, 7>, 3> kFlags = {{
      {&D::UnlockCrowBird_Environment01, &D::UnlockDuckBird_Environment01,
       &D::UnlockEagleBird_Environment01, &D::UnlockPigeonBird_Environment01,
       &D::UnlockSeagulBird_Environment01, &D::UnlockOwlBird_Environment01,
       &D::UnlockSparrowBird_Environment01},
      {&D::UnlockCrowBird_Environment02, &D::UnlockDuckBird_Environment02,
       &D::UnlockEagleBird_Environment02, &D::UnlockPigeonBird_Environment02,
       &D::UnlockSeagulBird_Environment02, &D::UnlockOwlBird_Environment02,
       &D::UnlockSparrowBird_Environment02},
      {&D::UnlockCrowBird_Environment03, &D::UnlockDuckBird_Environment03,
       &D::UnlockEagleBird_Environment03, &D::UnlockPigeonBird_Environment03,
       &D::UnlockSeagulBird_Environment03, &D::UnlockOwlBird_Environment03,
       &D::UnlockSparrowBird_Environment03},
  }};
  // Checked before the subtraction below; environment 2 with bird 7 then reads kFlags[1][6], the
  // sparrow's levels in environment 2.
  if (env < 1 || env > 3 || bird < 1 || bird > 7) return nullptr;
  return kFlags[static_cast<std::size_t>(env - 1)][static_cast<std::size_t>(bird - 1)];
}

DataCentre::BirdsOpen* birdFlagsOf(int env) {
  switch (env) {
    case 1: return &D::UnlockBirdEnvironment1;
    case 2: return &D::UnlockBirdEnvironment2;
    case 3: return &D::UnlockBirdEnvironment3;
    default: return nullptr;
  }
}

int chosenBirdOf(int env) {
  switch (env) {
    case 1: return D::BirdID_Env01;
    case 2: return D::BirdID_Env02;
    case 3: return D::BirdID_Env03;
    default: return 0;
  }
}

int countOpen(std::span<const bool> flags) {
  return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

bool openAfterWinning(int levelIndex) {
  D::BirdLevels* levels = levelFlagsOf(D::EnvID, chosenBirdOf(D::EnvID));
  // With no bird chosen the number is 0, the lookup gives nullptr and nothing opens.
  if (!levels || levelIndex < 0) return false;
  const auto next = static_cast<std::size_t>(levelIndex) + 1;
  if (next < levels->size()) {
    // Read before the write, so winning the same level again returns false.
    const bool opened = !(*levels)[next];
    (*levels)[next] = true;
    return opened;
  }
  // The bird's last level: the next environment opens.
  const auto env = static_cast<std::size_t>(D::EnvID);
  // EnvID counts from 1 and the flags from 0, so EnvID itself indexes the following environment: 1
  // opens UnlockEnvironment[1], environment 2. After environment 3 there is nothing left to open.
  if (env >= D::UnlockEnvironment.size() || D::UnlockEnvironment[env]) return false;
  D::UnlockEnvironment[env] = true;
  return true;
}

}  // namespace game
