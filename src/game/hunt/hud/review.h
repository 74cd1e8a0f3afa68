#pragma once
// The in-app review requester: asks the platform's review service for a review flow and,
// when one is granted, launches it. Errors end the request silently; callers rely on
// nothing it returns. One lives for the whole run (a singleton surviving scene loads).
#include <functional>

#include "engine/core/routine.h"
#include "engine/core/type_info.h"
#include "game/framework/singleton.h"

namespace sdk::review {
class ReviewService;
}

namespace game {

class Review : public Singleton<Review> {
 public:
  // Button handler; also started by the level-complete panel.
  void ShowInAppReview();

  // How the requester reaches the platform's review service (the app installs it; tests
  // install their own). An empty function, or one returning nullptr, means no service.
  static void setReviewService(std::function<sdk::review::ReviewService*()> lookup);

  static void describe(engine::Describe<Review>& d);

 private:
  engine::Routine requestAndLaunch();
};

}  // namespace game
