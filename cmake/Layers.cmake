# Our own code is built with warnings as errors; third-party headers come in as system headers.
set(SNAPFOLK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Werror)

# g++ 12's flow-based warnings misfire inside the standard library once the optimiser inlines it
# (shared_ptr, char_traits): in optimised builds they stay warnings, not errors.
set(SNAPFOLK_OPTIMISED_NOT_ERRORS -Wno-error=null-dereference -Wno-error=restrict
    -Wno-error=stringop-overflow -Wno-error=array-bounds -Wno-error=maybe-uninitialized)

function(snapfolk_warnings target)
  target_compile_options(${target} PRIVATE ${SNAPFOLK_WARNINGS}
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:${SNAPFOLK_OPTIMISED_NOT_ERRORS}>)
endfunction()

# snapfolk_layer(<name> [DEPS <targets>...])
# A static library of every .cpp below the calling folder.
function(snapfolk_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  snapfolk_warnings(${name})
endfunction()

# snapfolk_tests(<name> DIR <folder> DEPS <targets>...)
# One test program per layer; every .cpp below DIR is a part of it.
function(snapfolk_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} snapfolk_test_support GTest::gmock GTest::gtest)
  snapfolk_warnings(${name})
  # From the build folder, where the compiler ran: a relative __FILE__ (ccache with base_dir
  # makes them so) still finds the test data beside its test.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SNAPFOLK_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()
