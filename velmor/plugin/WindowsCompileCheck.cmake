# VelmorImage is a Windows deliverable, but there is no OCCT build for
# Windows here to link it against. So the Windows build compiles every
# source of the plug-in (plugin/), its exports (bindings/native), the
# framework core and the importer (its library and reader modules) as object
# libraries that are never linked: code that does not build for Windows fails
# the build.
#
# Only the header folders these sources need are used: OCCT's, those of the
# header libraries (Boost, nlohmann-json, Draco; through a folder holding
# nothing but links to them) and the JDK's jni.h with our own Windows machine
# header; /usr/include as a whole would bring Linux's C library headers in.
find_path(VELMOR_WINDOWS_OCCT_INCLUDE Standard.hxx
    PATHS /usr/include/opencascade NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(VELMOR_WINDOWS_BOOST_INCLUDE boost/serialization/singleton.hpp
    PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(VELMOR_WINDOWS_JSON_INCLUDE nlohmann/json.hpp
    PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(VELMOR_WINDOWS_DRACO_INCLUDE draco/compression/decode.h
    PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(VELMOR_WINDOWS_JAVAC javac NO_CMAKE_FIND_ROOT_PATH)
if(VELMOR_WINDOWS_JAVAC)
    get_filename_component(javac_real ${VELMOR_WINDOWS_JAVAC} REALPATH)
    get_filename_component(jdk_bin ${javac_real} DIRECTORY)
    get_filename_component(jdk_home ${jdk_bin} DIRECTORY)
    find_path(VELMOR_WINDOWS_JNI_INCLUDE jni.h
        PATHS ${jdk_home}/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
if(NOT VELMOR_WINDOWS_OCCT_INCLUDE OR NOT VELMOR_WINDOWS_BOOST_INCLUDE
   OR NOT VELMOR_WINDOWS_JSON_INCLUDE OR NOT VELMOR_WINDOWS_DRACO_INCLUDE
   OR NOT VELMOR_WINDOWS_JNI_INCLUDE)
    message(WARNING "OCCT, Boost, nlohmann-json, Draco or JDK headers not found: VelmorImage is "
                    "not compiled for Windows")
    return()
endif()

set(header_libraries ${CMAKE_BINARY_DIR}/windows-compile-check/include)
file(MAKE_DIRECTORY ${header_libraries})
file(CREATE_LINK ${VELMOR_WINDOWS_BOOST_INCLUDE}/boost ${header_libraries}/boost SYMBOLIC)
file(CREATE_LINK ${VELMOR_WINDOWS_JSON_INCLUDE}/nlohmann ${header_libraries}/nlohmann SYMBOLIC)
file(CREATE_LINK ${VELMOR_WINDOWS_DRACO_INCLUDE}/draco ${header_libraries}/draco SYMBOLIC)

set(core ${VELMOR_SOURCE_DIR}/framework/core)
set(import ${VELMOR_SOURCE_DIR}/framework/import)
set(bindings ${VELMOR_SOURCE_DIR}/bindings/native)
file(GLOB core_sources CONFIGURE_DEPENDS ${core}/src/*.cxx ${core}/src/bindings/*.cxx)
file(GLOB_RECURSE import_sources CONFIGURE_DEPENDS ${import}/src/*.cxx ${import}/readers/*.cxx)
list(FILTER import_sources EXCLUDE REGEX "_Posix\\.cxx$")
file(GLOB image_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cxx ${bindings}/*.cxx)
list(FILTER image_sources EXCLUDE REGEX "_Posix\\.cxx$")

function(velmor_windows_compile_check target building)
    target_compile_definitions(${target} PRIVATE ${building} _USE_MATH_DEFINES)
    target_include_directories(${target} PRIVATE
        ${CMAKE_CURRENT_SOURCE_DIR} ${bindings}
        ${core}/include ${core}/src ${import}/include ${import}/src ${import}/readers/common
        ${VELMOR_SOURCE_DIR}/framework/view/include)
    target_include_directories(${target} SYSTEM PRIVATE
        ${VELMOR_WINDOWS_OCCT_INCLUDE} ${header_libraries}
        ${VELMOR_WINDOWS_JNI_INCLUDE} ${bindings}/windows)
    project_warnings(${target})
endfunction()

add_library(VelmorCoreWindowsCompileCheck OBJECT ${core_sources})
velmor_windows_compile_check(VelmorCoreWindowsCompileCheck VELMOR_CORE_BUILDING)
add_library(VelmorImportWindowsCompileCheck OBJECT ${import_sources})
velmor_windows_compile_check(VelmorImportWindowsCompileCheck VELMOR_IMPORT_BUILDING)
add_library(VelmorImageWindowsCompileCheck OBJECT ${image_sources})
velmor_windows_compile_check(VelmorImageWindowsCompileCheck VELMOR_IMAGE_BUILDING)
