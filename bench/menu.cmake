# The main menu: a frame drawn and headless with a moving carousel, start to the first drawn
# menu frame, and a level card's click to the first drawn frame of the hunt.
if(TARGET app_window)
  ws_bench(menu_bench ${CMAKE_CURRENT_LIST_DIR}/menu_bench.cpp DEPS app_window app_core)
endif()
