ws_bench(ads_bench ${CMAKE_CURRENT_LIST_DIR}/ads_bench.cpp DEPS game_rewards game_ads game_hunt)
