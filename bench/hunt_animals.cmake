ws_bench(hunt_animals_bench ${CMAKE_CURRENT_LIST_DIR}/hunt_animals_bench.cpp DEPS app_core game_hunt engine_graphics sdk_touch)
