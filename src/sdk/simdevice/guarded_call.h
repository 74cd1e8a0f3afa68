#pragma once
// Runs game code handed to the simulated SDKs so that an exception is logged with where
// it came from and never unwinds into the frame loop.
#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace sdk {

template <typename F, typename... A>
void guardedCall(std::string_view where, F&& f, A&&... args) {
  try {
    std::forward<F>(f)(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    engine::logError("sdk sim: {} threw: {}", where, e.what());
  } catch (...) {
    engine::logError("sdk sim: {} threw an unknown exception", where);
  }
}

}  // namespace sdk
