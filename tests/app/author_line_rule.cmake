# The author line's rule as the build applies it to PELIXAR_AUTHOR_LINE, for
# the test beside it: prints "line: LINE" or "refused: WHY".
#   cmake -DRULE=cmake/author_line_rule.cmake -DTEXT=... -P author_line_rule.cmake
cmake_minimum_required(VERSION 3.25)
include(${RULE})
pelixar_typewriter_author_line(line refusal "${TEXT}")
if(refusal)
    message(NOTICE "refused: ${refusal}")
else()
    message(NOTICE "line: ${line}")
endif()
