# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The program's resources for Windows: its icon (rendered in artwork/), its
# application manifest and its version information.
set(METROLLE_WINDOWS_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/metrolle.manifest)
configure_file(metrolle.manifest ${METROLLE_WINDOWS_MANIFEST} @ONLY)
configure_file(metrolle.rc.in ${CMAKE_CURRENT_BINARY_DIR}/metrolle.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/metrolle.rc
    PROPERTIES OBJECT_DEPENDS "${METROLLE_WINDOWS_ICON};${METROLLE_WINDOWS_MANIFEST}")
target_sources(metrolle PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/metrolle.rc)
add_dependencies(metrolle windows_icon)
