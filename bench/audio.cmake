if(TARGET app_audio)
  ws_bench(audio_bench ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp DEPS app_audio)
endif()
