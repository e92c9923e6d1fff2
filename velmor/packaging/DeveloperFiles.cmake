# What a C++ program needs to build against the installed libraries: the
# public headers, a CMake package (find_package(VelmorImage CONFIG)) and a
# pkg-config file (velmor-image).
include(CMakePackageConfigHelpers)

# The framework's headers (<velmor/...>); the plug-in's own public headers
# are its PUBLIC_HEADER files, installed with the library into
# include/VelmorImage (<Image_Writer.hxx>).
file(GLOB velmor_framework_include_dirs LIST_DIRECTORIES true
    ${VELMOR_SOURCE_DIR}/framework/*/include)
foreach(dir IN LISTS velmor_framework_include_dirs)
    if(IS_DIRECTORY ${dir})
        install(DIRECTORY ${dir}/ DESTINATION ${VELMOR_INSTALL_INCLUDEDIR})
    endif()
endforeach()

# pkg-config: the same libraries, and what their interfaces need from
# outside (Open CASCADE's headers and the libraries its inline code calls),
# read from the targets so the file follows them.
set(velmor_external_targets "")
set(velmor_pc_libs "")
set(velmor_pc_external_libs "")
set(velmor_pc_external_cflags "")
foreach(library IN LISTS VELMOR_INSTALLED_LIBRARIES)
    list(PREPEND velmor_pc_libs "-l$<TARGET_LINKER_FILE_BASE_NAME:${library}>")
    get_target_property(interface_libraries ${library} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS interface_libraries)
        if(TARGET ${item})
            get_target_property(imported ${item} IMPORTED)
            if(imported)
                list(APPEND velmor_external_targets ${item})
                list(APPEND velmor_pc_external_libs "-l$<TARGET_LINKER_FILE_BASE_NAME:${item}>")
            endif()
        endif()
    endforeach()
    get_target_property(interface_includes ${library} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(item IN LISTS interface_includes)
        # Our own folders are marked $<BUILD_INTERFACE:...> (InstallTargets);
        # what is left lies outside the project.
        if(IS_ABSOLUTE "${item}" AND NOT item MATCHES "^\\$<")
            list(APPEND velmor_pc_external_cflags "-I${item}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES velmor_pc_libs)
list(REMOVE_DUPLICATES velmor_pc_external_libs)
list(REMOVE_DUPLICATES velmor_pc_external_cflags)
list(JOIN velmor_pc_libs " " VELMOR_PC_LIBS)
list(JOIN velmor_pc_external_libs " " VELMOR_PC_EXTERNAL_LIBS)
list(JOIN velmor_pc_external_cflags " " VELMOR_PC_EXTERNAL_CFLAGS)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/pkgconfig/velmor-image.pc.in
    ${CMAKE_CURRENT_BINARY_DIR}/velmor-image.pc.configured @ONLY)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/velmor-image.pc
    INPUT ${CMAKE_CURRENT_BINARY_DIR}/velmor-image.pc.configured)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velmor-image.pc
    DESTINATION ${VELMOR_INSTALL_LIBDIR}/pkgconfig)

# CMake package: one imported target per installed library, named
# VelmorImage::<target> (VelmorImage::VelmorImage is the plug-in).
install(EXPORT VelmorImageTargets NAMESPACE VelmorImage::
    DESTINATION ${VELMOR_INSTALL_CMAKEDIR})
# The config finds the Open CASCADE components whose targets the exported
# interfaces name.
set(VELMOR_OCCT_COMPONENTS "")
foreach(component IN LISTS OpenCASCADE_MODULES)
    foreach(target IN LISTS velmor_external_targets)
        if(target IN_LIST OpenCASCADE_${component}_LIBRARIES)
            list(APPEND VELMOR_OCCT_COMPONENTS ${component})
            break()
        endif()
    endforeach()
endforeach()
list(JOIN VELMOR_OCCT_COMPONENTS " " VELMOR_OCCT_COMPONENTS)
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/VelmorImageConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/VelmorImageConfig.cmake
    INSTALL_DESTINATION ${VELMOR_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VelmorImageConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VelmorImageConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/VelmorImageConfigVersion.cmake
    DESTINATION ${VELMOR_INSTALL_CMAKEDIR})
