# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# CPack's External generator: the Windows Installer package of the staged
# files, built by windows/msi.py.
file(GLOB_RECURSE staged_game ${CPACK_TEMPORARY_DIRECTORY}/metrolle.exe)
list(LENGTH staged_game found)
if(NOT found EQUAL 1)
    message(FATAL_ERROR "No one metrolle.exe staged in ${CPACK_TEMPORARY_DIRECTORY}: ${staged_game}")
endif()
get_filename_component(staged ${staged_game} DIRECTORY)
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
execute_process(COMMAND /usr/bin/python3 ${CPACK_METROLLE_MSI_SCRIPT}
    ${staged} ${CPACK_PACKAGE_VERSION} ${CPACK_METROLLE_ICON} ${msi}
    COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
