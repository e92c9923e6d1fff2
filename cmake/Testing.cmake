# With AddressSanitizer, test programs of a tree that uses a TBB thread pool
# (VelmorImage's mesher) join that pool after their last test, before the
# leak check at exit (see sanitize/join_thread_pools.cpp beside this file).
# Such a tree sets TEST_PROGRAMS_JOIN_TBB_POOL before adding its tests.
set(SANITIZER_LEAK_CHECK OFF)
if(NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
    set(SANITIZER_LEAK_CHECK ON)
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
    if(SANITIZER_LEAK_CHECK AND TEST_PROGRAMS_JOIN_TBB_POOL)
        find_package(TBB CONFIG REQUIRED)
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

# add_area_folders([EXCEPT name...]): adds every subfolder of this folder
# that has a CMakeLists.txt, but the ones named (added first by the caller);
# each area decides for itself which build (native or Windows) it belongs to.
function(add_area_folders)
    cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
    file(GLOB areas LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(area ${areas})
        get_filename_component(area_name ${area} NAME)
        if(IS_DIRECTORY ${area} AND EXISTS ${area}/CMakeLists.txt AND NOT area_name IN_LIST ARG_EXCEPT)
            add_subdirectory(${area})
        endif()
    endforeach()
endfunction()

# add_benchmark_folder(DIR): a folder of benchmarks, out of the default
# build: a test run never compiles them. `cmake --build --preset native
# --target benchmarks` builds every one of the build's benchmarks.
function(add_benchmark_folder dir)
    add_subdirectory(${dir} EXCLUDE_FROM_ALL)
    get_property(dir_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    if(dir_targets)
        add_dependencies(benchmarks ${dir_targets})
    endif()
endfunction()
