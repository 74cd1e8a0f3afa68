// By-name access to every field of the record, and the reset to defaults built on it.
#include <charconv>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/class_state.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

using D = DataCentre;
using Target = std::variant<int*, float*, bool*, std::string*, std::span<int>, std::span<bool>>;

// Ties a script-visible name to the live static it stands for. The variant alternative decides how
// text is converted: a pointer takes one value, a span takes a comma-separated list of exactly its
// length. Neither owns anything, so a write through the target changes the record itself.
struct Field {
  std::string_view name;
  Target target;
};

// Every field, in declaration order.
const std::vector<Field>& fields() {
  // Built on the first call, so the table is ready even when another static initialiser asks for
  // it. A field without a row here can't be reached by name and isn't reset. Row order matters
  // too, because defaults() is matched to this table by index.
  static const std::vector<Field> table = {
      {"CurrentLevel", &D::CurrentLevel},
      {"CurrentLevelAnimal", &D::CurrentLevelAnimal},
      {"PlayerLvl", &D::PlayerLvl},
      {"PlayerLvlbrd", &D::PlayerLvlbrd},
      {"OneTimeTotalCoins", &D::OneTimeTotalCoins},
      {"OneTimePopupCoins", &D::OneTimePopupCoins},
      {"Coins", &D::Coins},
      {"BirdHunted", &D::BirdHunted},
      {"HuntCount", &D::HuntCount},
      {"totalGrenades", &D::totalGrenades},
      {"UnlockBirdEnvironment1", std::span<bool>(D::UnlockBirdEnvironment1)},
      {"UnlockBirdEnvironment2", std::span<bool>(D::UnlockBirdEnvironment2)},
      {"UnlockBirdEnvironment3", std::span<bool>(D::UnlockBirdEnvironment3)},
      {"UnlockCrowBird_Environment01", std::span<bool>(D::UnlockCrowBird_Environment01)},
      {"UnlockDuckBird_Environment01", std::span<bool>(D::UnlockDuckBird_Environment01)},
      {"UnlockEagleBird_Environment01", std::span<bool>(D::UnlockEagleBird_Environment01)},
      {"UnlockPigeonBird_Environment01", std::span<bool>(D::UnlockPigeonBird_Environment01)},
      {"UnlockSeagulBird_Environment01", std::span<bool>(D::UnlockSeagulBird_Environment01)},
      {"UnlockOwlBird_Environment01", std::span<bool>(D::UnlockOwlBird_Environment01)},
      {"UnlockSparrowBird_Environment01", std::span<bool>(D::UnlockSparrowBird_Environment01)},
      {"UnlockCrowBird_Environment02", std::span<bool>(D::UnlockCrowBird_Environment02)},
      {"UnlockDuckBird_Environment02", std::span<bool>(D::UnlockDuckBird_Environment02)},
      {"UnlockEagleBird_Environment02", std::span<bool>(D::UnlockEagleBird_Environment02)},
      {"UnlockPigeonBird_Environment02", std::span<bool>(D::UnlockPigeonBird_Environment02)},
      {"UnlockSeagulBird_Environment02", std::span<bool>(D::UnlockSeagulBird_Environment02)},
      {"UnlockOwlBird_Environment02", std::span<bool>(D::UnlockOwlBird_Environment02)},
      {"UnlockSparrowBird_Environment02", std::span<bool>(D::UnlockSparrowBird_Environment02)},
      {"UnlockCrowBird_Environment03", std::span<bool>(D::UnlockCrowBird_Environment03)},
      {"UnlockDuckBird_Environment03", std::span<bool>(D::UnlockDuckBird_Environment03)},
      {"UnlockEagleBird_Environment03", std::span<bool>(D::UnlockEagleBird_Environment03)},
      {"UnlockPigeonBird_Environment03", std::span<bool>(D::UnlockPigeonBird_Environment03)},
      {"UnlockSeagulBird_Environment03", std::span<bool>(D::UnlockSeagulBird_Environment03)},
      {"UnlockOwlBird_Environment03", std::span<bool>(D::UnlockOwlBird_Environment03)},
      {"UnlockSparrowBird_Environment03", std::span<bool>(D::UnlockSparrowBird_Environment03)},
      {"LevelCompleteCash", std::span<int>(D::LevelCompleteCash)},
      {"LevelCompleteBonus", std::span<int>(D::LevelCompleteBonus)},
      {"UnlockEnvironment", std::span<bool>(D::UnlockEnvironment)},
      {"MUSIC", &D::MUSIC},
      {"SOUND", &D::SOUND},
      {"AUTOFIRING", &D::AUTOFIRING},
      {"CutSceneShown", &D::CutSceneShown},
      {"FirstTimeReward", &D::FirstTimeReward},
      {"EnvID", &D::EnvID},
      {"ModeID", &D::ModeID},
      {"BirdID_Env01", &D::BirdID_Env01},
      {"BirdID_Env02", &D::BirdID_Env02},
      {"BirdID_Env03", &D::BirdID_Env03},
      {"LastDateAd1", &D::LastDateAd1},
      {"backButtonDisable", &D::backButtonDisable},
      {"UnlockPrimaryWeapon", std::span<int>(D::UnlockPrimaryWeapon)},
      {"UnlockedSecondaryWeapon", std::span<int>(D::UnlockedSecondaryWeapon)},
      {"PrimaryWeaponPrice", std::span<int>(D::PrimaryWeaponPrice)},
      {"SecondaryWeaponPrice", std::span<int>(D::SecondaryWeaponPrice)},
      {"GrenadeWeaponPrice", std::span<int>(D::GrenadeWeaponPrice)},
      {"DailyRewardArray", std::span<int>(D::DailyRewardArray)},
      {"PrimarySelectionState", &D::PrimarySelectionState},
      {"SecondarySelectionState", &D::SecondarySelectionState},
      {"GrenadeSelectionState", &D::GrenadeSelectionState},
      {"PrimaryEquiped", std::span<int>(D::PrimaryEquiped)},
      {"SecondaryEquiped", std::span<int>(D::SecondaryEquiped)},
      {"isSMGPurchased", &D::isSMGPurchased},
      {"AdsIncrement2000", &D::AdsIncrement2000},
      {"AdsIncrement5000", &D::AdsIncrement5000},
      {"AdsIncrement15000", &D::AdsIncrement15000},
      {"AdsIncrement50000", &D::AdsIncrement50000},
  };
  return table;
}

// Linear search by exact, case-sensitive name; nullptr when there is none. The pointer stays valid
// for the whole run because the table is never changed after it is built.
const Field* find(std::string_view name) {
  for (const Field& f : fields()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Drops spaces and tabs only, so a stray newline stays and makes the number and bool parsers
// refuse the text. The result is a view into the caller's characters.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Writes `out` only on success, which is what keeps a field unchanged after bad text.
template <typename N>
bool parseNumber(std::string_view text, N& out) {
  text = trim(text);
  N v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it can't use, so the end check is what rejects
  // trailing text: "12x" fails, and so does "1.5" for an int, which stops at the point. A value
  // out of range fails through `ec`.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

bool parse(std::string_view text, int& out) {
  return parseNumber(text, out);
}
bool parse(std::string_view text, float& out) {
  return parseNumber(text, out);
}
// Case-sensitive: "True" is refused, and so is any number but 1 and 0.
bool parse(std::string_view text, bool& out) {
  text = trim(text);
  // The comma expression stores the value, then returns true for success.
  if (text == "true" || text == "1") return out = true, true;
  if (text == "false" || text == "0") return out = false, true;
  return false;
}

std::string format(int v) {
  return std::to_string(v);
}
std::string format(float v) {
  return fmt::format("{}", v);
}  // shortest text that reads back
// Uses the words that parse() accepts for a bool, so a captured default can be read back.
std::string format(bool v) {
  return v ? "true" : "false";
}

// Fills `array` from comma-separated elements; all or nothing, and only at its own length.
template <typename T>
bool parseArray(std::string_view text, std::span<T> array) {
  // Elements collect here first, so a bad third element can't leave the first two already written
  // to the field.
  std::vector<T> parsed;
  while (true) {
    const std::size_t comma = text.find(',');
    T v{};
    // Without a comma, substr(0, npos) takes all the remaining text. An empty piece doesn't parse,
    // so empty text and a trailing comma as in "1,0," both fail.
    if (!parse(text.substr(0, comma), v)) return false;
    parsed.push_back(v);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // A short or long list is refused rather than padded or cut: "1,0,0" can't set the four elements
  // of PrimaryEquiped.
  if (parsed.size() != array.size()) return false;
  std::copy(parsed.begin(), parsed.end(), array.begin());
  return true;
}

// Joins without spaces, {1, 0} giving "1,0", the form parseArray reads back.
template <typename T>
std::string formatArray(std::span<T> array) {
  std::string out;
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (i) out += ',';
    out += format(array[i]);
  }
  return out;
}

// Visitor that writes `text` into whichever kind of field the variant holds and returns whether it
// was accepted. It keeps only a view, so the text must outlive the visit.
struct Setter {
  std::string_view text;
  // Being a non-template, this overload wins over the T* one for strings. The text is stored
  // untrimmed and can't be refused.
  bool operator()(std::string* s) const { return *s = std::string(text), true; }
  template <typename T>
  bool operator()(T* v) const {
    return parse(text, *v);
  }
  template <typename T>
  bool operator()(std::span<T> a) const {
    return parseArray(text, a);
  }
};

// The reverse of Setter: its output for a field is text that Setter accepts for the same field.
struct Getter {
  std::string operator()(const std::string* s) const { return *s; }
  template <typename T>
  std::string operator()(const T* v) const {
    return format(*v);
  }
  template <typename T>
  std::string operator()(std::span<T> a) const {
    return formatArray(a);
  }
};

// The record as it stood at program start, field by field in text form, so the reset
// runs through the same conversions as script access.
std::vector<std::string>& defaults() {
  // Filled once by registerDataCentreReset, one entry per row of fields() and in the same order;
  // the index is the only link between the two.
  static std::vector<std::string> values;
  return values;
}

}  // namespace

bool DataCentre::setFieldFromText(std::string_view name, std::string_view valueText) {
  const Field* f = find(name);
  // An unknown name stops at the null check, so the caller sees the same false as for a value that
  // doesn't parse.
  return f && std::visit(Setter{valueText}, f->target);
}

std::optional<std::string> DataCentre::fieldAsText(std::string_view name) {
  const Field* f = find(name);
  // nullopt keeps an unknown name apart from a text field that is merely empty, such as
  // LastDateAd1 before the first claim.
  if (!f) return std::nullopt;
  return std::visit(Getter{}, f->target);
}

// Changes memory only; the save store keeps its contents because Save() isn't called here.
void DataCentre::ResetToDefaults() {
  const auto& table = fields();
  // Bounding by both sizes makes a reset do nothing if the defaults haven't been captured yet.
  for (std::size_t i = 0; i < table.size() && i < defaults().size(); ++i) {
    std::visit(Setter{defaults()[i]}, table[i].target);
  }
}

// The header declares the flag that calls this after the record's fields, so they already hold
// their initial values when they are read here. The local static makes repeated calls harmless: a
// second capture would append a duplicate set of defaults.
bool detail::registerDataCentreReset() {
  // Runs during static initialisation, before any code can have changed the record.
  static const bool registered = [] {
    // The capture comes before the registration, so a reset has values to restore from the moment
    // it can be run.
    for (const Field& f : fields()) defaults().push_back(std::visit(Getter{}, f.target));
    return engine::registerClassReset(&DataCentre::ResetToDefaults);
  }();
  return registered;
}

}  // namespace game
