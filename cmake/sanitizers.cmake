# PELIXAR_SANITIZE: the sanitizers every target of the build is compiled and
# linked with. Included before any target is made, so that the whole build,
# libraries and programs alike, carries the same instrumentation.
#
#   OFF                none
#   address,undefined  AddressSanitizer and UndefinedBehaviorSanitizer; the
#                      first fault of either stops the program
#   fuzzer             the same two, and libFuzzer's coverage (clang only): the
#                      fuzz targets are then libFuzzer programs
#   thread             ThreadSanitizer, for the window and its voice's thread

set(PELIXAR_SANITIZE OFF CACHE STRING "Sanitizers: OFF, address,undefined, fuzzer or thread")
set_property(CACHE PELIXAR_SANITIZE PROPERTY STRINGS OFF address,undefined fuzzer thread)

if(PELIXAR_SANITIZE STREQUAL "OFF" OR PELIXAR_SANITIZE STREQUAL "")
    return()
endif()
if(PELIXAR_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    return()
endif()
if(PELIXAR_SANITIZE STREQUAL "fuzzer")
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PELIXAR_SANITIZE=fuzzer needs clang++: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Coverage for libFuzzer everywhere; only the fuzz targets link its main.
    add_compile_options(-fsanitize=fuzzer-no-link)
elseif(NOT PELIXAR_SANITIZE STREQUAL "address,undefined")
    message(FATAL_ERROR "PELIXAR_SANITIZE is OFF, address,undefined, fuzzer or thread, not '${PELIXAR_SANITIZE}'")
endif()
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
