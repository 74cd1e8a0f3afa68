# The windowed game's frame rate, allocations per frame, peak memory and start-up time.
if(TARGET app_window)
  ws_bench(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp DEPS app_window app_core)
  ws_bench(screenshot_bench ${CMAKE_CURRENT_LIST_DIR}/screenshot_bench.cpp DEPS app_window app_core)
endif()
