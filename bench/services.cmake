ws_bench(services_bench ${CMAKE_CURRENT_LIST_DIR}/services_bench.cpp DEPS engine_media engine_ui engine_input)
