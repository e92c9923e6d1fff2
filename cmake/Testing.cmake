# add_project_test(NAME SOURCES src... [LIBS lib...])
# One GoogleTest executable. Natively every test case becomes its own ctest
# test, so process-wide state (driver binding, caches) starts fresh in each
# case. Under Wine each process start costs about half a second, and the
# cases share nothing a process must forget (fixtures reset what they use),
# so there the whole binary is one ctest test; every case still runs.
function(add_project_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    project_warnings(${name})
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name})
    else()
        # Parameter rows are known by their names; values printed into the
        # test name would show padding and addresses.
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            NO_PRETTY_VALUES NO_PRETTY_TYPES)
    endif()
endfunction()
