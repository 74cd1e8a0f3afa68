#pragma once
// The loading panel the menu manager shows during panel switches and scene loads. It
// has one loading screen per context and shows the one Loading_Index names. Its bar fills
// in ten seconds of frame time whatever the real progress: the manager holds the panel up
// for its own delay or until the load is done.
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/menu_controller.h"

namespace game {

class LoadingScript : public IMenuController {
 public:
  // Values of Loading_Index.
  enum : int { kOrdinary = 0, kLevelComplete = 1, kPaused = 2, kLevelFailed = 3 };
  // Which loading screen the next switch shows; written by the in-level panels.
  static inline int Loading_Index = kOrdinary;

  // One loading screen per Loading_Index value (at least four), with its progress bar and
  // percentage label at the same index.
  std::vector<engine::Ref<engine::Entity>> LoadingPanels;
  std::vector<engine::Ref<engine::Image>> slider;
  std::vector<engine::Ref<engine::Text>> ProgressText;
  // Entity names of the two cross-promotion icons on the loading screens, and the link
  // they open (empty: they open nothing).
  std::vector<std::string> MarketIconNames;
  std::string MarketLink;

  void onEnable() override;
  // Fills the bar. Replaces the panel base's back-key step: back does nothing here.
  void onUpdate() override;
  void onDisable() override;

  // A cross-promotion icon was pressed.
  void Market_Icon(engine::Ref<engine::Button> button);

  static void describe(engine::Describe<LoadingScript>& d);

 private:
  // Loading_Index names an entry of every per-screen list.
  bool indexInRange() const;
};

}  // namespace game
