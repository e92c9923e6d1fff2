# Packages of both products from one cpack run in the native build folder
# (`cpack --preset native`, or `cpack` there): velmor-render as a Debian
# package from this build, Tovrin as a zip from the Windows build folder.
# The Windows build is another toolchain and so another build folder; a
# CPack project config (CPackProducts.cmake) makes each generator pack the
# install of its own build folder, so one run yields both, and
# `cpack -G DEB` makes the Debian package alone.
set(VELMOR_WINDOWS_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/windows CACHE PATH
    "Build folder of the windows preset, whose install Tovrin's zip packs")

set(CPACK_PACKAGE_VENDOR "The Tovrin and VelmorImage developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB ZIP)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
# Read at cpack time by CPackProducts.cmake and the products' files.
set(CPACK_VELMOR_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_VELMOR_NATIVE_BUILD ${CMAKE_BINARY_DIR})
set(CPACK_VELMOR_WINDOWS_BUILD ${VELMOR_WINDOWS_BUILD_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackProducts.cmake)
include(CPack)
