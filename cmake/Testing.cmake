# add_project_test(NAME SOURCES src... [LIBS lib...])
# One GoogleTest executable; every test case becomes its own ctest test, so
# process-wide state (driver binding, caches) starts fresh in each case.
function(add_project_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    project_warnings(${name})
    # Windows binaries are listed when ctest runs, not while building, so a
    # build never waits for Wine. Parameter rows are known by their names;
    # values printed into the test name would show padding and addresses.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES NO_PRETTY_TYPES)
endfunction()
