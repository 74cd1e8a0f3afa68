ws_bench(hunt_bench ${CMAKE_CURRENT_LIST_DIR}/hunt_bench.cpp DEPS app_core game_hunt engine_graphics sdk_touch)
