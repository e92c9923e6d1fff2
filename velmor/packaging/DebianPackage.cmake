# The Debian package velmor-render, read by cpack when it makes the DEB:
# everything `cmake --install` puts under the prefix, installed under /usr.
# Package dependencies come from the libraries' own needs (dpkg-shlibdeps).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VELMOR_NATIVE_BUILD};VelmorImage;ALL;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME velmor-render)
set(CPACK_DEBIAN_PACKAGE_NAME velmor-render)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tovrin and VelmorImage developers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Renders CAD models to pictures
velmor-render renders STEP, IGES, BREP, STL, glTF and OBJ models offscreen
to PNG, JPEG or BMP pictures through the VelmorImage plug-in of the Velmor
CAD framework. The package holds the program, the plug-in and the
framework's libraries with their headers, a CMake package and a pkg-config
file for C++ programs, the Java and C# proxies, a manual page, a bash
completion and a thumbnailer for file managers.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Managed callers and C++ builds need these; the program does not.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "default-jre-headless | java17-runtime-headless, mono-runtime, libocct-foundation-dev, libocct-modeling-data-dev, libocct-modeling-algorithms-dev, libtbb-dev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
