ws_bench(environments_bench ${CMAKE_CURRENT_LIST_DIR}/environments_bench.cpp DEPS app_core)
