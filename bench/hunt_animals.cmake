ws_bench(hunt_animals_bench ${CMAKE_CURRENT_LIST_DIR}/hunt_animals_bench.cpp DEPS game_hunt engine_graphics sdk_touch)
