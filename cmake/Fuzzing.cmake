# Fuzz targets for the code that takes outside input, in each product's fuzz/
# folder. With ENABLE_FUZZING (the `fuzz` preset: clang with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) each target is a libFuzzer
# binary that ctest runs for FUZZ_SECONDS from its committed corpus
# (label `fuzz`). In the other native builds each target is linked with a
# replay driver and runs its corpus once as a regression test (label
# `fuzz-replay`).
option(ENABLE_FUZZING "Build the libFuzzer targets (needs clang)" OFF)
set(FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz target runs under ctest")

add_custom_target(fuzz_targets)
set(FUZZ_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR}/fuzz)

# FuzzedDataProvider ships with clang; other compilers reach it through a
# link, so that clang's own builtin headers stay out of their search path.
# FUZZ_PROVIDER_INCLUDE is empty when the header is missing: no fuzz targets.
set(FUZZ_PROVIDER_INCLUDE "")
if(NOT WIN32)
    file(GLOB fuzz_provider_header /usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h)
    if(fuzz_provider_header)
        list(GET fuzz_provider_header 0 fuzz_provider_header)
        get_filename_component(fuzz_provider_dir ${fuzz_provider_header} DIRECTORY)
        set(FUZZ_PROVIDER_INCLUDE ${CMAKE_BINARY_DIR}/fuzz-provider-include)
        if(NOT EXISTS ${FUZZ_PROVIDER_INCLUDE}/fuzzer)
            file(MAKE_DIRECTORY ${FUZZ_PROVIDER_INCLUDE})
            file(CREATE_LINK ${fuzz_provider_dir} ${FUZZ_PROVIDER_INCLUDE}/fuzzer SYMBOLIC)
        endif()
    else()
        message(STATUS "fuzz: FuzzedDataProvider.h not found (libclang-rt dev package); no fuzz targets")
    endif()
endif()

# add_fuzz_target(NAME [FORK] SOURCES a.cpp ... LIBS x ...): corpus in
# corpus/NAME beside the calling CMakeLists.txt. FORK runs the libFuzzer
# binary in fork mode (fuzz/run-in-fork): a crash is kept as a finding and
# the run goes on; the test fails at the end.
function(add_fuzz_target name)
    cmake_parse_arguments(ARG "FORK" "" "SOURCES;LIBS" ${ARGN})
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} SYSTEM PRIVATE ${FUZZ_PROVIDER_INCLUDE})
    project_warnings(${name})
    add_dependencies(fuzz_targets ${name})
    if(ENABLE_FUZZING)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        # New inputs go to a folder of the build; the committed corpus is only read.
        set(work ${CMAKE_BINARY_DIR}/fuzz/work/${name})
        set(artifacts ${CMAKE_BINARY_DIR}/fuzz/artifacts)
        file(MAKE_DIRECTORY ${work} ${artifacts})
        set(runner)
        if(ARG_FORK)
            set(runner ${FUZZ_SUPPORT_DIR}/run-in-fork)
        endif()
        add_test(NAME fuzz_${name}
                 COMMAND ${runner} $<TARGET_FILE:${name}> -max_total_time=${FUZZ_SECONDS}
                         -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
                         -artifact_prefix=${artifacts}/${name}- ${work} ${corpus})
        set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz)
    else()
        target_sources(${name} PRIVATE ${FUZZ_SUPPORT_DIR}/ReplayMain.cpp)
        add_test(NAME fuzz_replay_${name} COMMAND ${name} ${corpus})
        set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS fuzz-replay)
    endif()
endfunction()
