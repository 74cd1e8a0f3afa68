ws_bench(navigation_bench ${CMAKE_CURRENT_LIST_DIR}/navigation_bench.cpp DEPS engine_navigation)
