/*
 * Chooses one clip at creation from the species numbers in DataCentre, then keeps the audio source
 * sounding. The choice is not looked at again later, whereas the volume is copied from DataCentre
 * in each update, so a changed setting is heard without a restart.
 */
#include "game/hunt/birds/bgmusic_for_bird_script.h"

#include "engine/core/entity.h"
#include "engine/media/audio_source.h"
#include "game/state/data_centre.h"

namespace game {

void BGMUSICForBIRDSCRIPT::describe(engine::Describe<BGMUSICForBIRDSCRIPT>& d) {
  d.field("crowBG", &BGMUSICForBIRDSCRIPT::crowBG)
      .field("duckBG", &BGMUSICForBIRDSCRIPT::duckBG)
      .field("eagleBG", &BGMUSICForBIRDSCRIPT::eagleBG)
      .field("pigeonBG", &BGMUSICForBIRDSCRIPT::pigeonBG)
      .field("seagulBG", &BGMUSICForBIRDSCRIPT::seagulBG)
      .field("owlBG", &BGMUSICForBIRDSCRIPT::owlBG)
      .field("sparrowBG", &BGMUSICForBIRDSCRIPT::sparrowBG);
}

const std::string* BGMUSICForBIRDSCRIPT::clipFor(int species) const {
  switch (species) {
    case 1: return &crowBG;
    case 2: return &duckBG;
    case 3: return &eagleBG;
    case 4: return &pigeonBG;
    case 5: return &seagulBG;
    case 6: return &owlBG;
    case 7: return &sparrowBG;
    default: return nullptr;
  }
}

void BGMUSICForBIRDSCRIPT::onCreate() {
  auto* audio = getComponent<engine::AudioSource>();
  if (!audio) return;
  // The lowest species number held by any environment's choice wins.
  for (int species = 1; species <= 7; ++species) {
    // With choices 5, 2 and 7 the loop stops at species 2 and sets duckBG. If no choice lies in
    // 1..7, the source keeps the clip it already had.
    if (DataCentre::BirdID_Env01 == species || DataCentre::BirdID_Env02 == species ||
        DataCentre::BirdID_Env03 == species) {
      // The loop stays within 1..7, so clipFor() cannot return null here.
      audio->setClip(*clipFor(species));
      return;
    }
  }
}

void BGMUSICForBIRDSCRIPT::onUpdate() {
  auto* audio = getComponent<engine::AudioSource>();
  if (!audio) return;
  // Starts the clip again whenever it has run out.
  if (!audio->isPlaying()) audio->play();
  audio->setVolume(DataCentre::MUSIC);
}

}  // namespace game
