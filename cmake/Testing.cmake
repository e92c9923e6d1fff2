# With AddressSanitizer, each test program joins the mesher's thread pool
# after its last test, before the leak check at exit (see
# sanitize/join_thread_pools.cpp beside this file).
if(NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
    find_package(TBB CONFIG REQUIRED)
    set(VELMOR_JOIN_THREAD_POOLS ON)
endif()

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
    if(VELMOR_JOIN_THREAD_POOLS)
        target_sources(${name}
            PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sanitize/join_thread_pools.cpp)
        target_link_libraries(${name} PRIVATE TBB::tbb)
    endif()
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name})
    else()
        # Parameter rows are known by their names; values printed into the
        # test name would show padding and addresses.
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            NO_PRETTY_VALUES NO_PRETTY_TYPES)
    endif()
endfunction()
