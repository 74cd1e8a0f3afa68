# ws_module(<name> [DEPS <targets...>] [SYSTEM_DEPS <targets...>])
#
# Declares a static library from every .cpp in the calling folder (not recursive), and,
# when tests/<same relative path>/ holds .cpp files, a GoogleTest executable
# <name>_tests linking the library. Keeping one module per folder lets each part of the
# game grow without touching shared build files.
option(WS_WERROR "Treat compiler warnings in Wildscope's own code as errors" OFF)
# GCC 12's maybe-uninitialized misfires on std::variant copies (library code, not ours).
set(WS_WARNINGS -Wall -Wextra
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
    $<$<BOOL:${WS_WERROR}>:-Werror>)

function(ws_module name)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${WS_WARNINGS})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()

  if(WS_BUILD_TESTS)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp)
    if(tsrcs)
      add_executable(${name}_tests ${tsrcs})
      target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_compile_options(${name}_tests PRIVATE ${WS_WARNINGS})
      target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} GTest::gtest GTest::gmock ws_test_main)
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES TIMEOUT 120)
    endif()
  endif()
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt. Module targets refer to each
# other by name, which CMake resolves after all folders are read, so order is free.
function(ws_add_module_folders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
