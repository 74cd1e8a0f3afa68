/*
 * Moves the static fields of DataCentre to and from the engine's save store. Save and Load each
 * build a small visitor, Writer or Reader, and hand it to the shared lists, where overload
 * resolution picks the store call from each field's type. Arrays take a longer path: the visitor's
 * array method calls SaveArray or LoadArray, which use one key per element. A new persisted field
 * needs one line in a list, and both directions follow.
 */
#include "game/state/data_centre.h"

#include "engine/prefs/save_store.h"

namespace game {
namespace {

using D = DataCentre;

// Save and Load walk the persisted fields through the same lists, so the two can never
// disagree on a key or its type. The order of the lists is the order of the stored keys.
struct Writer {
  engine::SaveStore& store;
  void operator()(std::string_view key, int v) { store.setInt(key, v); }
  void operator()(std::string_view key, float v) { store.setFloat(key, v); }
  void operator()(std::string_view key, bool v) { store.setBool(key, v); }
  void operator()(std::string_view key, const std::string& v) { store.setString(key, v); }
  template <typename T, std::size_t N>
  void array(const std::array<T, N>& a, std::string_view tag) {
    // The span's element type chooses among the four SaveArray overloads, so an array of another
    // element type does not compile.
    D::SaveArray(std::span<const T>(a), tag);
  }
};

struct Reader {
  engine::SaveStore& store;
  // The field's current value goes in as the fallback, so a key not yet stored leaves the field as
  // it was.
  void operator()(std::string_view key, int& v) { v = store.getInt(key, v); }
  void operator()(std::string_view key, float& v) { v = store.getFloat(key, v); }
  void operator()(std::string_view key, bool& v) { v = store.getBool(key, v); }
  void operator()(std::string_view key, std::string& v) { v = store.getString(key, v); }
  template <typename T, std::size_t N>
  void array(std::array<T, N>& a, std::string_view tag) {
    D::LoadArray(std::span<T>(a), tag);
  }
};

template <typename Op>
void scalars(Op&& op) {
  // The key text is what finds the value in an existing save, so renaming a member must leave its
  // string alone. Changing a member's type switches the overload, and with it the kind of value
  // stored and read.
  op("Coins", D::Coins);
  op("BirdHunted", D::BirdHunted);
  op("HuntCount", D::HuntCount);
  op("isSMGPurchased", D::isSMGPurchased);
  op("MUSIC", D::MUSIC);
  op("SOUND", D::SOUND);
  op("AUTOFIRING", D::AUTOFIRING);
  op("OneTimePopupCoins", D::OneTimePopupCoins);
  op("OneTimeTotalCoins", D::OneTimeTotalCoins);
  op("CutSceneShown", D::CutSceneShown);
  op("FirstTimeReward", D::FirstTimeReward);
  op("CurrentLevel", D::CurrentLevel);
  op("CurrentLevelAnimal", D::CurrentLevelAnimal);
  op("PlayerLvl", D::PlayerLvl);
  op("PlayerLvlbrd", D::PlayerLvlbrd);
  op("LastDateAd1", D::LastDateAd1);
}

template <typename Op>
void arrays(Op&& op) {
  // Element keys are the tag plus an index, so tags must not differ by trailing digits alone.
  // Element 0 of UnlockBirdEnvironment1 is stored as UnlockBirdEnvironment10; a tag
  // UnlockBirdEnvironment with eleven elements would claim the same key for its element 10.
  op.array(D::UnlockBirdEnvironment1, "UnlockBirdEnvironment1");
  op.array(D::UnlockBirdEnvironment2, "UnlockBirdEnvironment2");
  op.array(D::UnlockBirdEnvironment3, "UnlockBirdEnvironment3");
  op.array(D::UnlockCrowBird_Environment01, "UnlockCrowBird_Environment01");
  op.array(D::UnlockDuckBird_Environment01, "UnlockDuckBird_Environment01");
  op.array(D::UnlockEagleBird_Environment01, "UnlockEagleBird_Environment01");
  op.array(D::UnlockPigeonBird_Environment01, "UnlockPigeonBird_Environment01");
  op.array(D::UnlockSeagulBird_Environment01, "UnlockSeagulBird_Environment01");
  op.array(D::UnlockOwlBird_Environment01, "UnlockOwlBird_Environment01");
  op.array(D::UnlockSparrowBird_Environment01, "UnlockSparrowBird_Environment01");
  op.array(D::UnlockCrowBird_Environment02, "UnlockCrowBird_Environment02");
  op.array(D::UnlockDuckBird_Environment02, "UnlockDuckBird_Environment02");
  op.array(D::UnlockEagleBird_Environment02, "UnlockEagleBird_Environment02");
  op.array(D::UnlockPigeonBird_Environment02, "UnlockPigeonBird_Environment02");
  op.array(D::UnlockSeagulBird_Environment02, "UnlockSeagulBird_Environment02");
  op.array(D::UnlockOwlBird_Environment02, "UnlockOwlBird_Environment02");
  op.array(D::UnlockSparrowBird_Environment02, "UnlockSparrowBird_Environment02");
  op.array(D::UnlockCrowBird_Environment03, "UnlockCrowBird_Environment03");
  op.array(D::UnlockDuckBird_Environment03, "UnlockDuckBird_Environment03");
  op.array(D::UnlockEagleBird_Environment03, "UnlockEagleBird_Environment03");
  op.array(D::UnlockPigeonBird_Environment03, "UnlockPigeonBird_Environment03");
  op.array(D::UnlockSeagulBird_Environment03, "UnlockSeagulBird_Environment03");
  op.array(D::UnlockOwlBird_Environment03, "UnlockOwlBird_Environment03");
  op.array(D::UnlockSparrowBird_Environment03, "UnlockSparrowBird_Environment03");
  op.array(D::UnlockEnvironment, "UnlockEnvironment");
  op.array(D::UnlockedSecondaryWeapon, "UnlockedSecondaryWeapon");
  op.array(D::UnlockPrimaryWeapon, "UnlockPrimaryWeapon");
  op.array(D::PrimaryEquiped, "PrimaryEquiped");
  op.array(D::SecondaryEquiped, "SecondaryEquiped");
}

template <typename Op>
void adProgress(Op&& op) {
  // RewardManager's kOffers and the free-cash terms point straight at these four counters, so a
  // video counted there is what gets saved here.
  op("AdsIncrement2000", D::AdsIncrement2000);
  op("AdsIncrement5000", D::AdsIncrement5000);
  op("AdsIncrement15000", D::AdsIncrement15000);
  op("AdsIncrement50000", D::AdsIncrement50000);
}

// The key of element i: the tag immediately followed by i in decimal ("UnlockEnvironment2").
class ElementKeys {
 public:
  explicit ElementKeys(std::string_view tag) : key_(tag), tagLength_(tag.size()) {}
  std::string_view operator[](std::size_t i) {
    // Cuts off the previous index before adding the next, so one buffer is reused:
    // UnlockEnvironment0, back to the tag, then UnlockEnvironment1. The returned view points into
    // key_ and holds only until the next call.
    key_.resize(tagLength_);
    key_ += std::to_string(i);
    return key_;
  }

 private:
  std::string key_;
  std::size_t tagLength_;
};

template <typename T, typename Set>
void saveEach(std::span<const T> array, std::string_view tag, Set set) {
  ElementKeys keys(tag);
  for (std::size_t i = 0; i < array.size(); ++i) set(keys[i], array[i]);
}

template <typename T, typename Get>
void loadEach(std::span<T> array, std::string_view tag, Get get) {
  ElementKeys keys(tag);
  // The array's present size decides how many keys are asked for; no count is stored. An array
  // grown from 3 to 5 elements reads its old keys 0 to 2 and keeps its current values for 3 and 4.
  for (std::size_t i = 0; i < array.size(); ++i) array[i] = get(keys[i], array[i]);
}

}  // namespace

void DataCentre::Save() {
  Writer w{engine::saveStore()};
  scalars(w);
  arrays(w);
  adProgress(w);
  w.store.flush();
}

void DataCentre::Load() {
  Reader r{engine::saveStore()};
  scalars(r);
  // The lists run in another order than in Save, which changes nothing because values are found by
  // key, not by position.
  adProgress(r);
  arrays(r);
}

// Puts the elements into the store without flushing; Save does that once, after all its lists.
void DataCentre::SaveArray(std::span<const bool> array, std::string_view tag) {
  saveEach(array, tag, [](std::string_view k, bool v) { engine::saveStore().setBool(k, v); });
}
void DataCentre::SaveArray(std::span<const int> array, std::string_view tag) {
  saveEach(array, tag, [](std::string_view k, int v) { engine::saveStore().setInt(k, v); });
}
void DataCentre::SaveArray(std::span<const float> array, std::string_view tag) {
  saveEach(array, tag, [](std::string_view k, float v) { engine::saveStore().setFloat(k, v); });
}
void DataCentre::SaveArray(std::span<const std::string> array, std::string_view tag) {
  saveEach(array, tag,
           [](std::string_view k, const std::string& v) { engine::saveStore().setString(k, v); });
}

void DataCentre::LoadArray(std::span<bool> array, std::string_view tag) {
  loadEach(array, tag,
           [](std::string_view k, bool v) { return engine::saveStore().getBool(k, v); });
}
void DataCentre::LoadArray(std::span<int> array, std::string_view tag) {
  loadEach(array, tag, [](std::string_view k, int v) { return engine::saveStore().getInt(k, v); });
}
void DataCentre::LoadArray(std::span<float> array, std::string_view tag) {
  loadEach(array, tag,
           [](std::string_view k, float v) { return engine::saveStore().getFloat(k, v); });
}
void DataCentre::LoadArray(std::span<std::string> array, std::string_view tag) {
  loadEach(array, tag, [](std::string_view k, const std::string& v) {
    return engine::saveStore().getString(k, v);
  });
}

}  // namespace game
