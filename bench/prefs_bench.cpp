// Cost of moving the game-state record to and from the save file. Targets: Save of the
// whole record (about 270 keys, one transaction) within 1 ms, Load within 0.5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/state/data_centre.h"

namespace {

using game::DataCentre;

// Opens the stores on a scratch folder for the length of one benchmark.
class ScratchStores {
 public:
  ScratchStores() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ws-prefs-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    engine::prefs::open(dir_);
  }
  ~ScratchStores() {
    engine::prefs::close();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

// Changes every persisted value, so a Save has all of them to write.
void changeEveryPersistedField() {
  for (auto* levels :
       {&DataCentre::UnlockCrowBird_Environment01,    &DataCentre::UnlockDuckBird_Environment01,
        &DataCentre::UnlockEagleBird_Environment01,   &DataCentre::UnlockPigeonBird_Environment01,
        &DataCentre::UnlockSeagulBird_Environment01,  &DataCentre::UnlockOwlBird_Environment01,
        &DataCentre::UnlockSparrowBird_Environment01, &DataCentre::UnlockCrowBird_Environment02,
        &DataCentre::UnlockDuckBird_Environment02,    &DataCentre::UnlockEagleBird_Environment02,
        &DataCentre::UnlockPigeonBird_Environment02,  &DataCentre::UnlockSeagulBird_Environment02,
        &DataCentre::UnlockOwlBird_Environment02,     &DataCentre::UnlockSparrowBird_Environment02,
        &DataCentre::UnlockCrowBird_Environment03,    &DataCentre::UnlockDuckBird_Environment03,
        &DataCentre::UnlockEagleBird_Environment03,   &DataCentre::UnlockPigeonBird_Environment03,
        &DataCentre::UnlockSeagulBird_Environment03,  &DataCentre::UnlockOwlBird_Environment03,
        &DataCentre::UnlockSparrowBird_Environment03}) {
    for (bool& b : *levels) b = !b;
  }
  for (auto* birds : {&DataCentre::UnlockBirdEnvironment1, &DataCentre::UnlockBirdEnvironment2,
                      &DataCentre::UnlockBirdEnvironment3}) {
    for (bool& b : *birds) b = !b;
  }
  for (bool& b : DataCentre::UnlockEnvironment) b = !b;
  for (int& v : DataCentre::UnlockPrimaryWeapon) ++v;
  for (int& v : DataCentre::PrimaryEquiped) ++v;
  for (int& v : DataCentre::UnlockedSecondaryWeapon) ++v;
  for (int& v : DataCentre::SecondaryEquiped) ++v;
  for (int* v :
       {&DataCentre::Coins, &DataCentre::BirdHunted, &DataCentre::HuntCount,
        &DataCentre::OneTimePopupCoins, &DataCentre::OneTimeTotalCoins, &DataCentre::CurrentLevel,
        &DataCentre::CurrentLevelAnimal, &DataCentre::PlayerLvl, &DataCentre::PlayerLvlbrd,
        &DataCentre::AdsIncrement2000, &DataCentre::AdsIncrement5000,
        &DataCentre::AdsIncrement15000, &DataCentre::AdsIncrement50000}) {
    ++*v;
  }
  for (bool* b : {&DataCentre::isSMGPurchased, &DataCentre::AUTOFIRING, &DataCentre::CutSceneShown,
                  &DataCentre::FirstTimeReward}) {
    *b = !*b;
  }
  DataCentre::MUSIC = DataCentre::MUSIC > 0.5f ? 0.25f : 0.75f;
  DataCentre::SOUND = DataCentre::MUSIC;
  DataCentre::LastDateAd1 = std::to_string(DataCentre::Coins);
}

// Every persisted value changed: the worst case, 266 rows in one transaction.
void BM_SaveWholeRecord(benchmark::State& state) {
  ScratchStores stores;
  for (auto _ : state) {
    changeEveryPersistedField();
    DataCentre::Save();
  }
}
BENCHMARK(BM_SaveWholeRecord)->Unit(benchmark::kMicrosecond);

// The usual case, a kill: two counters changed, then Save.
void BM_SaveAfterKill(benchmark::State& state) {
  ScratchStores stores;
  for (auto _ : state) {
    ++DataCentre::BirdHunted;
    ++DataCentre::HuntCount;
    DataCentre::Save();
  }
}
BENCHMARK(BM_SaveAfterKill)->Unit(benchmark::kMicrosecond);

// Load of a record whose every key is stored, as at the start of each level.
void BM_Load(benchmark::State& state) {
  ScratchStores stores;
  changeEveryPersistedField();
  DataCentre::Save();
  for (auto _ : state) DataCentre::Load();
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The frame loop's commit when nothing changed: runs every frame.
void BM_RuntimeCommitIdle(benchmark::State& state) {
  ScratchStores stores;
  engine::runtimePrefs().setInt("Music", 1);
  engine::runtimePrefs().commitPending();
  for (auto _ : state) benchmark::DoNotOptimize(engine::runtimePrefs().commitPending());
}
BENCHMARK(BM_RuntimeCommitIdle);

}  // namespace

int main(int argc, char** argv) {
  engine::log::setEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
