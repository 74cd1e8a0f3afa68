# The classic hunt's headless frame and its night hunt drawn at 1280x720.
if(TARGET app_window)
  ws_bench(classic_hunt_bench ${CMAKE_CURRENT_LIST_DIR}/classic_hunt_bench.cpp DEPS app_window app_core)
endif()
