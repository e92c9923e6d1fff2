# cmake -DTOOL=<velmor-render> -DFORMATS=<velmor-formats>
#       -DTEMPLATE=<velmor-render.bash.in> -DOUTPUT=<file> -P MakeCompletion.cmake
# Writes the bash completion: the options from the tool's own --help, how
# each option's value is completed from the value's name there (FILE, DIR,
# LIBRARY, EXT, MODEL; other values, numbers and colours, get nothing), the
# model extensions from the importer and the picture formats from the plug-in.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../formats/ReadFormats.cmake)

velmor_read_formats(${FORMATS} model_extensions picture_extensions)
velmor_without_dots(model_words ${model_extensions})
velmor_without_dots(picture_words ${picture_extensions})

execute_process(COMMAND ${TOOL} --help
    OUTPUT_VARIABLE help ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TOOL} --help failed (${result}): ${error}")
endif()

# Option lines of the help: "  -o,--output FILE ..." (a value named FILE) or
# "  --pmi      Show ..." (a flag: the description is further away).
set(options "")
set(value_kinds FILE DIR LIBRARY EXT MODEL OTHER)
foreach(kind IN LISTS value_kinds)
    set(options_${kind} "")
endforeach()
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^  (-[^ ]+)( ([A-Z][A-Z0-9_/|-]*)([= ]|$))?")
        continue()
    endif()
    string(REPLACE "," ";" names "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_3}")
    list(APPEND options ${names})
    # (Not if(value): a value named N would read as false.)
    if(NOT value STREQUAL "")
        if(NOT value IN_LIST value_kinds)
            set(value OTHER)
        endif()
        list(APPEND options_${value} ${names})
    endif()
endforeach()
if(NOT "--help" IN_LIST options OR NOT "--output" IN_LIST options)
    message(FATAL_ERROR "No options found in the help of ${TOOL}:\n${help}")
endif()

# One case pattern per kind of value ("-o|--output"); a kind no option has
# gets a pattern no word matches.
foreach(kind IN LISTS value_kinds)
    if(options_${kind})
        list(JOIN options_${kind} "|" VELMOR_${kind}_OPTIONS)
    else()
        set(VELMOR_${kind}_OPTIONS "--no-option-takes-${kind}")
    endif()
endforeach()
list(JOIN options " " VELMOR_OPTIONS)
list(JOIN model_words " " VELMOR_MODEL_EXTENSIONS)
list(JOIN picture_words " " VELMOR_PICTURE_FORMATS)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
