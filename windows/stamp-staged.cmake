# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Run by CPack before each package is made: every staged file and folder gets
# the time SOURCE_DATE_EPOCH names, which the zip and the MSI keep, and the
# installer lists its files in one order, so one commit gives the same
# packages whenever and wherever it is built.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set: the Windows packages are made by windows/cross-build.sh")
endif()
execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)

# NSIS's File /r packs a folder in the order the file system lists it, which
# differs between two trees: the installer names each file, sorted.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
    file(GLOB_RECURSE files RELATIVE ${staged} LIST_DIRECTORIES false ${staged}/*)
    list(SORT files)
    set(install)
    set(folder "")
    foreach(file IN LISTS files)
        get_filename_component(dir "${file}" DIRECTORY)
        if(NOT dir STREQUAL folder OR install STREQUAL "")
            set(folder "${dir}")
            string(REPLACE "/" "\\" windows_dir "\\${dir}")
            if(dir STREQUAL "")
                set(windows_dir "")
            endif()
            string(APPEND install "  SetOutPath \"$INSTDIR${windows_dir}\"\n")
        endif()
        string(REPLACE "/" "\\" windows_file "${file}")
        string(APPEND install "  File \"\${INST_DIR}\\${windows_file}\"\n")
    endforeach()
    string(APPEND install "  SetOutPath \"$INSTDIR\"")
    set(CPACK_NSIS_FULL_INSTALL "${install}")
    # The uninstaller's list too, which CPack takes in the same order.
    set(delete_files)
    foreach(file IN LISTS files)
        string(REPLACE "/" "\\" windows_file "${file}")
        string(APPEND delete_files "  Delete \"$INSTDIR\\${windows_file}\"\n")
    endforeach()
    set(CPACK_NSIS_DELETE_FILES "${delete_files}")
    file(GLOB_RECURSE dirs RELATIVE ${staged} LIST_DIRECTORIES true ${staged}/*)
    set(folders)
    foreach(dir IN LISTS dirs)
        if(IS_DIRECTORY ${staged}/${dir})
            list(APPEND folders ${dir})
        endif()
    endforeach()
    # Inner folders before the folders that hold them.
    list(SORT folders ORDER DESCENDING)
    set(delete_folders)
    foreach(dir IN LISTS folders)
        string(REPLACE "/" "\\" windows_dir "${dir}")
        string(APPEND delete_folders "  RMDir \"$INSTDIR\\${windows_dir}\"\n")
    endforeach()
    set(CPACK_NSIS_DELETE_DIRECTORIES "${delete_folders}")
endif()
