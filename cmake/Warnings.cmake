# Warnings as errors for the project's own targets.
function(sypano_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations)
  # GCC 12 at -O3 (Release) takes std::string's and std::vector's own inlined copies for
  # overlapping or out-of-bounds ones (-Wrestrict, -Warray-bounds, -Wstringop-*) wherever a
  # string or a byte vector is built up piece by piece: known false warnings of that compiler.
  # The other build types keep them, as errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict -Wno-array-bounds
      -Wno-stringop-overread -Wno-stringop-overflow>)
  endif()
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
macro(sypano_add_subfolders)
  file(GLOB _sypano_children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _sypano_children)
  foreach(_child IN LISTS _sypano_children)
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# sypano_test(<name> LABEL <unit|gui|x11|fuzz> SOURCES <files...> LIBS <targets...>)
# A GoogleTest executable run by ctest, headless: Qt's offscreen platform and SDL's dummy audio.
function(sypano_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  sypano_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(_env "SYPANO_BIN_DIR=${SYPANO_BIN_DIR}" "SYPANO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${T_ENV})
  if(T_LABEL STREQUAL "x11")
    list(APPEND _env "QT_QPA_PLATFORM=xcb" "SDL_AUDIODRIVER=dummy")
  else()
    list(APPEND _env "QT_QPA_PLATFORM=offscreen" "SDL_AUDIODRIVER=dummy")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${_env}")
endfunction()
