# The package's maintainer is whoever builds it, found as Debian's own tools
# (dch, dpkg-buildpackage's helpers) find it: the name from DEBFULLNAME, then
# NAME; the address from DEBEMAIL, then EMAIL, where DEBEMAIL may also hold
# "Name <address>". The build setting PELIXAR_MAINTAINER ("Name <address>")
# comes first. With none of them the maintainer is the local user at this
# computer, which is enough for a package installed at one school but not for
# one handed on.
#
# Read when the package is made (CPack reads it through
# CPACK_PROJECT_CONFIG_FILE) and when the changelog is installed, so a
# maintainer set after configuring still counts.

# pelixar_maintainer(OUT CONFIGURED): OUT is "Name <address>".
function(pelixar_maintainer out configured)
    if(NOT configured STREQUAL "")
        set(${out} "${configured}" PARENT_SCOPE)
        return()
    endif()
    set(name "$ENV{DEBFULLNAME}")
    if(name STREQUAL "")
        set(name "$ENV{NAME}")
    endif()
    set(address "$ENV{DEBEMAIL}")
    if(address MATCHES "^(.*[^ ]) *<([^>]+)>$")
        if(name STREQUAL "")
            set(name "${CMAKE_MATCH_1}")
        endif()
        set(address "${CMAKE_MATCH_2}")
    endif()
    if(address STREQUAL "")
        set(address "$ENV{EMAIL}")
    endif()
    if(address STREQUAL "")
        pelixar_local_maintainer(local)
        set(${out} "${local}" PARENT_SCOPE)
        return()
    endif()
    if(name STREQUAL "")
        string(REGEX REPLACE "@.*" "" name "${address}")
    endif()
    set(${out} "${name} <${address}>" PARENT_SCOPE)
endfunction()

# pelixar_maintainer_is_set(OUT CONFIGURED): whether anything names the maintainer.
function(pelixar_maintainer_is_set out configured)
    if(NOT configured STREQUAL "" OR NOT "$ENV{DEBEMAIL}" STREQUAL "" OR NOT "$ENV{EMAIL}" STREQUAL "")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The local user at this computer's name, as mail on it would be addressed.
function(pelixar_local_maintainer out)
    execute_process(COMMAND id -un OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(user STREQUAL "")
        set(user root)
    endif()
    cmake_host_system_information(RESULT host QUERY FQDN)
    if(host STREQUAL "")
        set(host localhost)
    endif()
    set(${out} "${user} <${user}@${host}>" PARENT_SCOPE)
endfunction()
