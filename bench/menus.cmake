ws_bench(menus_bench ${CMAKE_CURRENT_LIST_DIR}/menus_bench.cpp DEPS app_core game_menus game_rewards)
