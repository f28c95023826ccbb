# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The Windows cross build: the mingw runtime the program needs beside it, and
# the tests run under wine (windows/wine-run.sh) in a wine prefix of the build.
if(NOT METROLLE_WINDOWS_QT)
    message(FATAL_ERROR "METROLLE_WINDOWS_QT: the Windows Qt's prefix, as scripts/build-windows-qt.sh prints it")
endif()

# Qt's windows platform options for the game and its tests. Qt 6.8 draws text
# with DirectWrite unless told otherwise; the layout's texts fit the fonts as
# GDI measures them (Qt 6.4's engine, which also finds MS Sans Serif through
# Windows' font substitutes), and with DirectWrite some clip. The game's
# qt.conf names these (package.cmake), the tests get them through wine-run.sh.
set(METROLLE_WINDOWS_PLATFORM_ARGUMENTS fontengine=gdi)

# The copyright line of the program's and the installer's version resources.
set(METROLLE_COPYRIGHT_YEAR 2026)

# The C++ runtime DLLs of the compiler: shipped with the game.
set(METROLLE_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler does not know where ${dll} is")
    endif()
    list(APPEND METROLLE_MINGW_RUNTIME ${path})
endforeach()

if(BUILD_TESTING)
    set(dll_dirs ${METROLLE_WINDOWS_QT}/bin)
    foreach(dll IN LISTS METROLLE_MINGW_RUNTIME)
        get_filename_component(dir ${dll} DIRECTORY)
        list(APPEND dll_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES dll_dirs)
    list(JOIN dll_dirs ":" dll_path)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env METROLLE_WINDOWS_PLATFORM=windows:${METROLLE_WINDOWS_PLATFORM_ARGUMENTS}
        bash ${CMAKE_SOURCE_DIR}/windows/wine-run.sh ${CMAKE_BINARY_DIR}/wine ${dll_path})
endif()
