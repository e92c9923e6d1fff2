# Tovrin's zip for Windows, read by cpack when it makes the ZIP: what the
# Windows build installs (tovrin.exe, its README and licence) in a folder
# named after the package.
if(NOT EXISTS "${CPACK_VELMOR_WINDOWS_BUILD}/cmake_install.cmake")
    message(FATAL_ERROR "Tovrin's zip needs the Windows build in ${CPACK_VELMOR_WINDOWS_BUILD}: "
                        "cmake --preset windows && cmake --build --preset windows")
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VELMOR_WINDOWS_BUILD};Tovrin;Tovrin;/")
set(CPACK_PACKAGE_NAME tovrin)
set(CPACK_PACKAGE_FILE_NAME "tovrin-${CPACK_PACKAGE_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
