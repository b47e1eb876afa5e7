# Installs the Debian changelog, share/doc/pelixar/changelog.gz, from
# changelog.in, its entry signed by the maintainer of the package being made
# (maintainer.cmake). Run at install time, from an install(CODE) rule that sets
# PELIXAR_CHANGELOG_TEMPLATE, PELIXAR_CHANGELOG_VERSION, PELIXAR_CHANGELOG_WORK,
# PELIXAR_CONFIGURED_MAINTAINER and PELIXAR_DOC_DIR.
include(${CMAKE_CURRENT_LIST_DIR}/maintainer.cmake)

pelixar_maintainer(MAINTAINER "${PELIXAR_CONFIGURED_MAINTAINER}")
set(VERSION "${PELIXAR_CHANGELOG_VERSION}")
configure_file("${PELIXAR_CHANGELOG_TEMPLATE}" "${PELIXAR_CHANGELOG_WORK}/changelog" @ONLY)

set(doc_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${PELIXAR_DOC_DIR}")
file(MAKE_DIRECTORY "${doc_dir}")
message(STATUS "Installing: ${doc_dir}/changelog.gz")
# -n leaves the time and the name out of the gzip header, as Debian wants.
execute_process(COMMAND gzip -9 -n -c "${PELIXAR_CHANGELOG_WORK}/changelog"
                OUTPUT_FILE "${doc_dir}/changelog.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the changelog")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${doc_dir}/changelog.gz")
