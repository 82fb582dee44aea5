# Warnings as errors for the project's own targets.
function(sypano_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations)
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
