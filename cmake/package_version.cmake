# The package's version, which `--version` prints too: the project's, then
# "+git" and the date and time (UTC) of the sources, so that a package made
# from newer sources is newer to apt and replaces the older one without
# --reinstall, also on the same day:
#
#   a git checkout of this project   1.0.0+git20261224.083015.abc1234   its commit's time and short hash
#   sources without git (an archive) 1.0.0+git20261224.083015.src       the time of its newest file
#
# Both are one scheme, sorted by the time first, so that neither replaces a
# newer one of the other as a downgrade. dpkg sorts the end of a version
# before any more of it, so the plain version of an older package (1.0.0)
# comes before both.
#
# pelixar_package_version(RESULT SOURCE_DIR PROJECT_VERSION) sets RESULT; in a
# git checkout a new commit configures the build again, so that the version
# follows it. Also run as a script, for the test:
#   cmake -DSOURCE_DIR=DIR -DPROJECT_VERSION=1.0.0 -P package_version.cmake   prints the version

# A script takes the project's policies too (quoted texts are not names of
# variables), which the function keeps from here.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

function(pelixar_package_version result source_dir project_version)
    get_filename_component(source_dir "${source_dir}" ABSOLUTE)
    set(version "")
    find_program(PELIXAR_GIT git)
    if(PELIXAR_GIT)
        # Only a checkout of this project: a folder of sources unpacked inside
        # some other repository counts as sources without git.
        execute_process(COMMAND ${PELIXAR_GIT} -C ${source_dir} rev-parse --show-toplevel
                        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        file(REAL_PATH "${source_dir}" real_source)
        if(top AND EXISTS "${top}")
            file(REAL_PATH "${top}" top)
        endif()
    endif()
    if(PELIXAR_GIT AND top STREQUAL real_source)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${PELIXAR_GIT} -C ${source_dir} log -1
                    --date=format-local:%Y%m%d.%H%M%S --format=%cd.%h
            OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
        if(status EQUAL 0 AND commit MATCHES "^[0-9]+\\.[0-9]+\\.[0-9a-f]+$")
            set(version "${project_version}+git${commit}")
            if(NOT CMAKE_SCRIPT_MODE_FILE)
                execute_process(
                    COMMAND ${PELIXAR_GIT} -C ${source_dir} rev-parse --path-format=absolute --git-path logs/HEAD
                    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
                if(EXISTS "${head_log}")
                    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
                endif()
            endif()
        endif()
    endif()
    if(version STREQUAL "")
        # The newest of the sources' files; the build folders, and the
        # packages the tests fetch, are not sources.
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${source_dir}" "${source_dir}/*")
        list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.git)/|(^|/)node_modules/")
        set(newest "")
        foreach(file IN LISTS files)
            file(TIMESTAMP "${source_dir}/${file}" stamp "%Y%m%d.%H%M%S" UTC)
            if(stamp STRGREATER newest)
                set(newest "${stamp}")
            endif()
        endforeach()
        if(newest STREQUAL "")
            set(version "${project_version}")
        else()
            set(version "${project_version}+git${newest}.src")
        endif()
    endif()
    set(${result} "${version}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    pelixar_package_version(version "${SOURCE_DIR}" "${PROJECT_VERSION}")
    message("${version}")
endif()
