ws_bench(flock_bench ${CMAKE_CURRENT_LIST_DIR}/flock_bench.cpp DEPS engine_physics engine_ui engine_media)
