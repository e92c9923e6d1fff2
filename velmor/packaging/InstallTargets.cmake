# The programs, the libraries and their modules, the managed proxies, the
# sample model and the documents, under the prefix.

# velmor_libraries_under(DIR SHARED MODULES): the shared libraries and the
# loadable modules that DIR and the folders below it build by default. The
# install follows the targets, whatever they are called.
function(velmor_libraries_under dir shared_var modules_var)
    set(shared "")
    set(modules "")
    set(pending ${dir})
    while(pending)
        list(POP_FRONT pending current)
        get_property(excluded DIRECTORY ${current} PROPERTY EXCLUDE_FROM_ALL)
        if(excluded)
            continue()
        endif()
        get_property(targets DIRECTORY ${current} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            get_target_property(target_excluded ${target} EXCLUDE_FROM_ALL)
            if(target_excluded)
                continue()
            elseif(type STREQUAL "SHARED_LIBRARY")
                list(APPEND shared ${target})
            elseif(type STREQUAL "MODULE_LIBRARY")
                list(APPEND modules ${target})
            endif()
        endforeach()
        get_property(subdirectories DIRECTORY ${current} PROPERTY SUBDIRECTORIES)
        list(APPEND pending ${subdirectories})
    endwhile()
    set(${shared_var} ${shared} PARENT_SCOPE)
    set(${modules_var} ${modules} PARENT_SCOPE)
endfunction()

velmor_libraries_under(${VELMOR_SOURCE_DIR}/framework framework_libraries framework_modules)
velmor_libraries_under(${VELMOR_SOURCE_DIR}/plugin plugin_libraries plugin_modules)
# The libraries a program links (exported as the CMake package's targets)
# and the modules they load from their own folder.
set(VELMOR_INSTALLED_LIBRARIES ${framework_libraries} ${plugin_libraries})
set(VELMOR_INSTALLED_MODULES ${framework_modules} ${plugin_modules})

# The export set: those libraries and the interface libraries of ours that
# their interfaces name (which carry only build order, such as the readers
# built with the importer).
set(VELMOR_EXPORTED_TARGETS ${VELMOR_INSTALLED_LIBRARIES})
set(pending ${VELMOR_INSTALLED_LIBRARIES})
while(pending)
    list(POP_FRONT pending target)
    get_target_property(interface_libraries ${target} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS interface_libraries)
        if(TARGET ${item} AND NOT item IN_LIST VELMOR_EXPORTED_TARGETS)
            get_target_property(imported ${item} IMPORTED)
            get_target_property(type ${item} TYPE)
            if(NOT imported AND type STREQUAL "INTERFACE_LIBRARY")
                list(APPEND VELMOR_EXPORTED_TARGETS ${item})
                list(APPEND pending ${item})
            endif()
        endif()
    endforeach()
endwhile()
set(velmor_exported_interfaces ${VELMOR_EXPORTED_TARGETS})
list(REMOVE_ITEM velmor_exported_interfaces ${VELMOR_INSTALLED_LIBRARIES})

# A library's own include folders serve the build only; installed, its
# headers lie under include/ (INCLUDES DESTINATION below). Folders of the
# source or build tree that a library names plainly are marked so here, so
# a library needs nothing of this folder to be exported.
foreach(target IN LISTS VELMOR_EXPORTED_TARGETS)
    get_target_property(include_dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT include_dirs)
        continue()
    endif()
    set(marked "")
    foreach(dir IN LISTS include_dirs)
        string(FIND "${dir}/" "${CMAKE_SOURCE_DIR}/" in_source)
        string(FIND "${dir}/" "${CMAKE_BINARY_DIR}/" in_build)
        if(in_source EQUAL 0 OR in_build EQUAL 0)
            list(APPEND marked "$<BUILD_INTERFACE:${dir}>")
        else()
            list(APPEND marked "${dir}")
        endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${marked}")
endforeach()

# Found through relative run paths, so the prefix can move.
set_target_properties(${VELMOR_INSTALLED_LIBRARIES} ${VELMOR_INSTALLED_MODULES}
    PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${VELMOR_INSTALLED_LIBRARIES} EXPORT VelmorImageTargets
    LIBRARY DESTINATION ${VELMOR_INSTALL_LIBDIR}
    PUBLIC_HEADER DESTINATION ${VELMOR_INSTALL_INCLUDEDIR}/VelmorImage
    INCLUDES DESTINATION ${VELMOR_INSTALL_INCLUDEDIR} ${VELMOR_INSTALL_INCLUDEDIR}/VelmorImage)
if(velmor_exported_interfaces)
    install(TARGETS ${velmor_exported_interfaces} EXPORT VelmorImageTargets)
endif()
install(TARGETS ${VELMOR_INSTALLED_MODULES} LIBRARY DESTINATION ${VELMOR_INSTALL_LIBDIR})

# bin/velmor-render is the launcher; the program proper finds ../lib.
install(TARGETS velmor-render RUNTIME DESTINATION bin)
install(TARGETS velmor-render-program RUNTIME DESTINATION libexec)
install(FILES ${VELMOR_SOURCE_DIR}/render-tool/data/sample.step
    DESTINATION ${VELMOR_INSTALL_DATADIR})

# Managed proxies where Java and Mono users look for them; both reach the
# native libraries through the system's library path (/usr/lib is on it),
# or through java.library.path / LD_LIBRARY_PATH under another prefix.
if(TARGET VelmorImageJava)
    get_target_property(velmor_image_jar VelmorImageJava JAR_FILE)
    install(FILES ${velmor_image_jar} DESTINATION share/java)
endif()
if(TARGET VelmorImageCSharp)
    install(FILES ${VELMOR_CSHARP_ASSEMBLY} DESTINATION ${VELMOR_INSTALL_LIBDIR}/cli/velmor-image)
endif()

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/doc/README.md DESTINATION ${VELMOR_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${VELMOR_INSTALL_DOCDIR} RENAME copyright)
install(DIRECTORY ${VELMOR_SOURCE_DIR}/bindings/examples/
    DESTINATION ${VELMOR_INSTALL_DOCDIR}/examples)
