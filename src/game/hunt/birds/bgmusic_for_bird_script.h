#pragma once
// Background music of a bird level, chosen by the species picked in the menus; its
// volume follows the music setting.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class BGMUSICForBIRDSCRIPT : public engine::Component {
 public:
  // Sound clips for species 1..7.
  std::string crowBG, duckBG, eagleBG, pigeonBG, seagulBG, owlBG, sparrowBG;

  void onCreate() override;  // picks the clip
  void onUpdate() override;  // keeps it playing at the music volume

  static void describe(engine::Describe<BGMUSICForBIRDSCRIPT>& d);

 private:
  const std::string* clipFor(int species) const;  // species 1..7, else nullptr
};

}  // namespace game
