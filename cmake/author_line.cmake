# The author line of the title screen, PELIXAR_AUTHOR_LINE, as a C++ header.
#
# pelixar_author_line_header(TEMPLATE OUTPUT) checks that the line fits and
# writes TEMPLATE to OUTPUT with @PELIXAR_AUTHOR_LINE_ESCAPED@ replaced by the
# line as the text of a C++ string literal (UTF-8).

set(PELIXAR_AUTHOR_LINE "GRUPPO PELIXAR" CACHE STRING "Author line shown on the title screen")

function(pelixar_author_line_header template output)
    # The line stands from column 10 of row 12, so it may hold at most 31
    # characters. Characters, not bytes, are counted: UTF-8 continuation bytes
    # (hex 80 to BF) are left out.
    string(HEX "${PELIXAR_AUTHOR_LINE}" hex)
    string(REGEX MATCHALL ".." bytes "${hex}")
    set(length 0)
    foreach(byte IN LISTS bytes)
        if(NOT byte MATCHES "^[89ab]")
            math(EXPR length "${length} + 1")
        endif()
    endforeach()
    if(length GREATER 31)
        message(FATAL_ERROR "PELIXAR_AUTHOR_LINE is ${length} characters long; "
                            "the title screen has room for 31 (columns 10 to 40 of row 12).")
    endif()
    string(REPLACE "\\" "\\\\" PELIXAR_AUTHOR_LINE_ESCAPED "${PELIXAR_AUTHOR_LINE}")
    string(REPLACE "\"" "\\\"" PELIXAR_AUTHOR_LINE_ESCAPED "${PELIXAR_AUTHOR_LINE_ESCAPED}")
    configure_file(${template} ${output} @ONLY)
endfunction()
