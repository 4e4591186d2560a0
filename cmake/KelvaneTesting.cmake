# GoogleTest: the system package natively; for Windows, built from the sources
# Debian installs under /usr/src/googletest with our cross compiler.
if(WIN32)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The googletest project defines the GTest:: aliases itself.
else()
  find_package(GTest REQUIRED)
endif()

# Where each test executable writes its XML report; scripts/run-tests sums them.
set(KELVANE_TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)
file(MAKE_DIRECTORY ${KELVANE_TEST_RESULTS})

# kelvane_add_test(<name> SOURCES ... LIBS ...): one GoogleTest executable, one
# ctest entry. Under Wine the report path is given as a Windows path on Z:.
function(kelvane_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  kelvane_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main GTest::gtest)
  add_test(NAME ${name} COMMAND ${name})
  set(report ${KELVANE_TEST_RESULTS}/${name}.xml)
  if(WIN32)
    set(report "Z:${report}")
    set(extra_env "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "GTEST_OUTPUT=xml:${report};${extra_env}")
endfunction()
