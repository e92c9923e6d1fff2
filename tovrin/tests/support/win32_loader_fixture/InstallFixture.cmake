# Makes sure the Wine prefix exists, then plants the system copy of the
# fixture driver in its system directory.
# Usage: cmake -DRUNNER=... -DPREFIX=... -DDLL=... -P InstallFixture.cmake
execute_process(COMMAND ${RUNNER} ${PREFIX} cmd /c exit RESULT_VARIABLE result)
if(NOT EXISTS ${PREFIX}/drive_c/windows/system32)
    message(FATAL_ERROR "Wine prefix ${PREFIX} was not created (${result})")
endif()
file(COPY_FILE ${DLL} ${PREFIX}/drive_c/windows/system32/nvapi64.dll)
