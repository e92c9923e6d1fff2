# Files made at build time from the built program, so they follow what it
# does: the manual page (from --help, by help2man, with the project's
# version, the number --version prints), the bash completion
# (options from --help, model extensions from the importer) and the
# thumbnailer entry (the MIME types of the formats the importer reads).
find_program(VELMOR_HELP2MAN help2man REQUIRED)
find_program(VELMOR_GZIP gzip REQUIRED)

# velmor-formats: the formats the importer reads and the plug-in writes.
# Run at build time only; not installed.
add_executable(velmor-formats formats/ListFormats.cxx)
target_link_libraries(velmor-formats PRIVATE VelmorImage)
project_warnings(velmor-formats)

set(velmor_desktop_dir ${CMAKE_CURRENT_BINARY_DIR}/desktop)
set(velmor_man_page ${velmor_desktop_dir}/velmor-render.1.gz)
set(velmor_completion ${velmor_desktop_dir}/velmor-render)
set(velmor_thumbnailer ${velmor_desktop_dir}/velmor-render.thumbnailer)
set(velmor_mime_table ${CMAKE_CURRENT_SOURCE_DIR}/thumbnailer/model-mime-types.txt)

add_custom_command(OUTPUT ${velmor_man_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${velmor_desktop_dir}
    COMMAND ${VELMOR_HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
            "--name=render CAD models to pictures"
            --include=${CMAKE_CURRENT_SOURCE_DIR}/man/velmor-render.h2m
            --output=${velmor_desktop_dir}/velmor-render.1 $<TARGET_FILE:velmor-render>
    COMMAND ${VELMOR_GZIP} -9nf ${velmor_desktop_dir}/velmor-render.1
    DEPENDS velmor-render velmor-render-program VelmorImage
            ${CMAKE_CURRENT_SOURCE_DIR}/man/velmor-render.h2m
    COMMENT "Writing the manual page of velmor-render from its --help"
    VERBATIM)

add_custom_command(OUTPUT ${velmor_completion}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:velmor-render>
            -DFORMATS=$<TARGET_FILE:velmor-formats>
            -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/completion/velmor-render.bash.in
            -DOUTPUT=${velmor_completion}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/completion/MakeCompletion.cmake
    DEPENDS velmor-render velmor-render-program velmor-formats VelmorImage
            ${CMAKE_CURRENT_SOURCE_DIR}/completion/velmor-render.bash.in
            ${CMAKE_CURRENT_SOURCE_DIR}/completion/MakeCompletion.cmake
            ${CMAKE_CURRENT_SOURCE_DIR}/formats/ReadFormats.cmake
    COMMENT "Writing the bash completion of velmor-render"
    VERBATIM)

add_custom_command(OUTPUT ${velmor_thumbnailer}
    COMMAND ${CMAKE_COMMAND} -DFORMATS=$<TARGET_FILE:velmor-formats>
            -DTABLE=${velmor_mime_table}
            -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/thumbnailer/velmor-render.thumbnailer.in
            -DOUTPUT=${velmor_thumbnailer}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/thumbnailer/MakeThumbnailerEntry.cmake
    DEPENDS velmor-formats VelmorImage ${velmor_mime_table}
            ${CMAKE_CURRENT_SOURCE_DIR}/thumbnailer/velmor-render.thumbnailer.in
            ${CMAKE_CURRENT_SOURCE_DIR}/thumbnailer/MakeThumbnailerEntry.cmake
            ${CMAKE_CURRENT_SOURCE_DIR}/formats/ReadFormats.cmake
    COMMENT "Writing the thumbnailer entry of velmor-render"
    VERBATIM)

add_custom_target(velmor-render-desktop-files ALL
    DEPENDS ${velmor_man_page} ${velmor_completion} ${velmor_thumbnailer})

install(FILES ${velmor_man_page} DESTINATION share/man/man1)
install(FILES ${velmor_completion} DESTINATION share/bash-completion/completions)
install(FILES ${velmor_thumbnailer} DESTINATION share/thumbnailers)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/thumbnailer/velmor-render-mime.xml
    DESTINATION share/mime/packages)
