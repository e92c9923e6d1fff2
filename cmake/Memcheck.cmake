# Valgrind memcheck over whole runs (label `memcheck`, native build only): no
# definite or indirect leak and no invalid access. Suppressions cover
# libraries outside this repository only (suppressions/memcheck.supp says why
# for each). MEMCHECK_COMMAND is empty where memcheck cannot run.
set(MEMCHECK_COMMAND "")
if(NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    find_program(VALGRIND_PROGRAM valgrind)
    if(VALGRIND_PROGRAM)
        set(MEMCHECK_COMMAND
            ${VALGRIND_PROGRAM} --tool=memcheck --error-exitcode=97 --leak-check=full
            --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect
            --track-origins=yes --num-callers=30
            --suppressions=${CMAKE_CURRENT_LIST_DIR}/suppressions/memcheck.supp)
    else()
        message(STATUS "memcheck: valgrind not found; memcheck tests skipped")
    endif()
endif()

# add_memcheck_test(NAME COMMAND program args...): nothing where memcheck
# cannot run (Windows, sanitizer builds, no valgrind).
function(add_memcheck_test name)
    cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
    if(NOT MEMCHECK_COMMAND)
        return()
    endif()
    add_test(NAME ${name} COMMAND ${MEMCHECK_COMMAND} ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS memcheck TIMEOUT 900)
endfunction()
