# WS_SANITIZE=address builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (every finding is fatal); WS_SANITIZE=thread with ThreadSanitizer. scripts/test --sanitize
# and --tsan use them; the suppression files for the libraries' own findings are in
# tests/sanitizers/.
set(WS_SANITIZE "" CACHE STRING "Sanitizers to build with: address (with undefined) or thread")
if(WS_SANITIZE STREQUAL "address")
  set(ws_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 miscompiles some objects under -fsanitize=function.
    list(APPEND ws_sanitize_flags -fno-sanitize=function)
  endif()
elseif(WS_SANITIZE STREQUAL "thread")
  set(ws_sanitize_flags -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT WS_SANITIZE STREQUAL "")
  message(FATAL_ERROR "WS_SANITIZE is address or thread, not '${WS_SANITIZE}'")
endif()
if(ws_sanitize_flags)
  add_compile_options(${ws_sanitize_flags})
  add_link_options(${ws_sanitize_flags})
endif()
# Added to the test programs and the game under either sanitizer: run-time-loaded libraries
# stay mapped to the end (see the file).
set(WS_SANITIZER_SOURCES "")
if(WS_SANITIZE)
  set(WS_SANITIZER_SOURCES ${CMAKE_SOURCE_DIR}/tests/sanitizers/keep_modules_loaded.cpp)
endif()
