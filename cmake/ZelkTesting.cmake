# zelk_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...] [LOCKS ...])
#
# One GoogleTest binary. On Linux each test case becomes its own CTest test;
# in the Windows build the whole binary is one CTest test that runs under Wine
# (through CMAKE_CROSSCOMPILING_EMULATOR) and carries the label "wine".
# LOCKS name CTest resource locks its tests hold, such as "display_focus" for
# tests whose windows must take the display's one keyboard focus.
if(ZELK_BUILD_TESTS)
  if(WIN32)
    # GoogleTest from the sources Debian's googletest package installs.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
  enable_testing()
endif()

function(zelk_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;LOCKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock zelk_warnings)
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      LABELS "wine;${ARG_LABELS}" FIXTURES_REQUIRED wineprefix
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${ARG_LABELS}" RESOURCE_LOCK "${ARG_LOCKS}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
