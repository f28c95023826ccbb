# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The program's resources for Windows: its icon (rendered in artwork/) and
# its version information.
configure_file(metrolle.rc.in ${CMAKE_CURRENT_BINARY_DIR}/metrolle.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/metrolle.rc
    PROPERTIES OBJECT_DEPENDS ${METROLLE_WINDOWS_ICON})
target_sources(metrolle PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/metrolle.rc)
add_dependencies(metrolle windows_icon)
