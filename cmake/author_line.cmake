# The author line of the title screen, PELIXAR_AUTHOR_LINE, as a C++ header.
#
# pelixar_author_line_header(TEMPLATE OUTPUT) holds the line to the rule of
# author_line_rule.cmake (it fits, and the screen can show it, the Italian
# accented capitals written with an apostrophe) and writes TEMPLATE to OUTPUT
# with @PELIXAR_AUTHOR_LINE_ESCAPED@ replaced by the line as the text of a C++
# string literal (UTF-8).
include(${CMAKE_CURRENT_LIST_DIR}/author_line_rule.cmake)

set(PELIXAR_AUTHOR_LINE "GRUPPO PELIXAR" CACHE STRING "Author line shown on the title screen")

function(pelixar_author_line_header template output)
    pelixar_typewriter_author_line(line refusal "${PELIXAR_AUTHOR_LINE}")
    if(refusal)
        # The name was given to the build: it is changed there.
        message(FATAL_ERROR "PELIXAR_AUTHOR_LINE: ${refusal}. Il nome si cambia dove è dato alla preparazione "
                            "del programma: -DPELIXAR_AUTHOR_LINE=\"...\" (scripts/package, cmake) o "
                            "PELIXAR_AUTHOR_LINE=\"...\" scripts/web.")
    endif()
    if(NOT line STREQUAL PELIXAR_AUTHOR_LINE)
        message(STATUS "The author line reads \"${line}\" on the title screen")
    endif()
    string(REPLACE "\\" "\\\\" PELIXAR_AUTHOR_LINE_ESCAPED "${line}")
    string(REPLACE "\"" "\\\"" PELIXAR_AUTHOR_LINE_ESCAPED "${PELIXAR_AUTHOR_LINE_ESCAPED}")
    configure_file(${template} ${output} @ONLY)
endfunction()
