# Valgrind memcheck over whole runs (label `memcheck`, native build only): no
# definite or indirect leak and no invalid access. Suppressions cover
# libraries outside this repository only (suppressions/memcheck.supp says why
# for each). VELMOR_MEMCHECK is empty where memcheck cannot run.
set(VELMOR_MEMCHECK "")
if(NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    find_program(VELMOR_VALGRIND valgrind)
    if(VELMOR_VALGRIND)
        set(VELMOR_MEMCHECK
            ${VELMOR_VALGRIND} --tool=memcheck --error-exitcode=97 --leak-check=full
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
    if(NOT VELMOR_MEMCHECK)
        return()
    endif()
    add_test(NAME ${name} COMMAND ${VELMOR_MEMCHECK} ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS memcheck TIMEOUT 900)
endfunction()
