# Read by cpack when it makes the package (CPACK_PROJECT_CONFIG_FILE): the
# maintainer is whoever makes it, found as maintainer.cmake says.
include(${CMAKE_CURRENT_LIST_DIR}/maintainer.cmake)

pelixar_maintainer(maintainer "${CPACK_PELIXAR_MAINTAINER}")
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
