# The hardening Debian builds its own packages with (dpkg-buildflags with
# hardening=+all), on every native program: the string and memory functions
# checked where the code is optimised (_FORTIFY_SOURCE needs the optimiser, so
# a Debug build goes without), a stack protector, and the relocations made
# read-only once the program is loaded (RELRO with immediate binding). The
# sanitizer builds, which instrument the same calls themselves, go without.
if(EMSCRIPTEN OR NOT (PELIXAR_SANITIZE STREQUAL "OFF" OR PELIXAR_SANITIZE STREQUAL ""))
    return()
endif()
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
