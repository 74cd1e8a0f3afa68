ws_bench(player_rig_bench ${CMAKE_CURRENT_LIST_DIR}/player_rig_bench.cpp DEPS app_core game_hunt engine_graphics sdk_touch sdk_weaponkit sdk_ballistics)
