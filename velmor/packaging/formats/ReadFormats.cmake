# Helpers of the build-time scripts (cmake -P) that read the formats of the
# built program.

# velmor_read_formats(PROGRAM MODELS PICTURES): runs velmor-formats and sets
# MODELS to the importer's extensions and PICTURES to the plug-in's, each
# with its dot (".step").
function(velmor_read_formats program models_var pictures_var)
    execute_process(COMMAND ${program}
        OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${program} failed (${result}): ${error}")
    endif()
    set(models "")
    set(pictures "")
    string(REPLACE "\n" ";" lines "${output}")
    foreach(line IN LISTS lines)
        string(REPLACE " " ";" words "${line}")
        list(POP_FRONT words kind)
        if(kind STREQUAL "model")
            list(POP_FRONT words name)
            list(APPEND models ${words})
        elseif(kind STREQUAL "picture")
            list(APPEND pictures ${words})
        endif()
    endforeach()
    if(NOT models OR NOT pictures)
        message(FATAL_ERROR "${program} listed no model or no picture format:\n${output}")
    endif()
    set(${models_var} ${models} PARENT_SCOPE)
    set(${pictures_var} ${pictures} PARENT_SCOPE)
endfunction()

# velmor_without_dots(OUT EXTENSION...): the extensions without their dots.
function(velmor_without_dots out_var)
    set(words "")
    foreach(extension IN LISTS ARGN)
        string(REGEX REPLACE "^\\." "" word "${extension}")
        list(APPEND words ${word})
    endforeach()
    set(${out_var} ${words} PARENT_SCOPE)
endfunction()
