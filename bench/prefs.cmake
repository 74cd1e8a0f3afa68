ws_bench(prefs_bench ${CMAKE_CURRENT_LIST_DIR}/prefs_bench.cpp DEPS game_state engine_prefs)
