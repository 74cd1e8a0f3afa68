ws_bench(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp DEPS render)
