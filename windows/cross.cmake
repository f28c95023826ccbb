# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The Windows cross build: the mingw runtime the program needs beside it, and
# the tests run under wine (windows/wine-run.sh) in a wine prefix of the build.
if(NOT METROLLE_WINDOWS_QT)
    message(FATAL_ERROR "METROLLE_WINDOWS_QT: the Windows Qt's prefix, as scripts/build-windows-qt.sh prints it")
endif()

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
        bash ${CMAKE_SOURCE_DIR}/windows/wine-run.sh ${CMAKE_BINARY_DIR}/wine ${dll_path})
endif()
