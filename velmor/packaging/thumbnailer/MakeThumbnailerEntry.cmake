# cmake -DFORMATS=<velmor-formats> -DTABLE=<model-mime-types.txt>
#       -DTEMPLATE=<velmor-render.thumbnailer.in> -DOUTPUT=<file> -P MakeThumbnailerEntry.cmake
# Writes the thumbnailer entry with the MIME type of every model extension
# the importer reads; fails when the table has no type for one of them.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../formats/ReadFormats.cmake)

velmor_read_formats(${FORMATS} model_extensions picture_extensions)

file(STRINGS ${TABLE} rows REGEX "^[^#]")
set(types "")
set(missing "")
foreach(extension IN LISTS model_extensions)
    set(type "")
    foreach(row IN LISTS rows)
        if(row MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]*$" AND CMAKE_MATCH_1 STREQUAL extension)
            set(type ${CMAKE_MATCH_2})
        endif()
    endforeach()
    if(type)
        list(APPEND types ${type})
    else()
        list(APPEND missing ${extension})
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "The importer reads ${missing}, which ${TABLE} gives no MIME type: "
                        "add a row (and a type to velmor-render-mime.xml if shared-mime-info "
                        "lacks it).")
endif()
list(REMOVE_DUPLICATES types)
list(JOIN types ";" VELMOR_THUMBNAILER_MIME_TYPES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
