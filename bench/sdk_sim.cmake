ws_bench(sdk_sim_bench ${CMAKE_CURRENT_LIST_DIR}/sdk_sim_bench.cpp DEPS sdk_mobileads sdk_videoads)
