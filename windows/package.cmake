# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The Windows packages: a portable zip and an NSIS installer, both holding the
# game, the Qt DLLs and plugins it loads and the mingw runtime, stripped.
# There is no windeployqt for this Qt: the list is kept here.

# Stripped copies, made at build time: libstdc++ alone shrinks from 24 MB to 2 MB.
set(deploy ${CMAKE_BINARY_DIR}/deploy)
set(deployed)
function(metrolle_deploy source subdir)
    get_filename_component(name ${source} NAME)
    set(target ${deploy}/${subdir}/${name})
    add_custom_command(OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${deploy}/${subdir}
        COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${target} ${source}
        DEPENDS ${source}
        COMMENT "Stripping ${name}")
    install(FILES ${target} DESTINATION ${subdir})
    set(deployed ${deployed} ${target} PARENT_SCOPE)
endfunction()
foreach(module Core Gui Widgets)
    metrolle_deploy(${METROLLE_WINDOWS_QT}/bin/Qt6${module}.dll .)
endforeach()
metrolle_deploy(${METROLLE_WINDOWS_QT}/plugins/platforms/qwindows.dll platforms)
metrolle_deploy(${METROLLE_WINDOWS_QT}/plugins/styles/qwindowsvistastyle.dll styles)
foreach(dll IN LISTS METROLLE_MINGW_RUNTIME)
    metrolle_deploy(${dll} .)
endforeach()
add_custom_target(deploy ALL DEPENDS ${deployed})

# Qt's Italian texts. qt.conf makes the program's folder Qt's prefix, where Qt
# looks for translations/; the plugins it finds beside the program anyway.
install(FILES ${METROLLE_WINDOWS_QT}/translations/qtbase_it.qm DESTINATION translations)
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\r\nPrefix = .\r\n")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION .)

# The game's own source goes with it (GPL-3.0, section 6): the release
# archive of the last commit, as make dist writes it, beside the packages
# and in both. The changelog names its version, held equal to project()'s.
set(source_archive ${CMAKE_BINARY_DIR}/metrolle-${PROJECT_VERSION}.tar.xz)
add_custom_target(source_archive ALL
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/dist.sh ${CMAKE_BINARY_DIR}
    BYPRODUCTS ${source_archive}
    COMMENT "Writing the source archive of the last commit")
install(FILES ${source_archive} DESTINATION source)

# The teacher's guide, as text that Notepad opens by double-click on every
# Windows 10: CR LF line ends and a byte order mark for its UTF-8.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LEGGIMI.md)
file(READ ${CMAKE_SOURCE_DIR}/LEGGIMI.md guide)
string(REPLACE "\n" "\r\n" guide "${guide}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${CMAKE_BINARY_DIR}/LEGGIMI.txt "${byte_order_mark}${guide}")
install(FILES ${CMAKE_BINARY_DIR}/LEGGIMI.txt DESTINATION .)

# The Debian source package and version each runtime DLL was built from, and
# the packages whose source that one builds on (its Built-Using field).
function(metrolle_debian_source dll out_package out_version out_built_using)
    file(REAL_PATH ${dll} dll)
    execute_process(COMMAND dpkg-query -S ${dll}
        OUTPUT_VARIABLE owner RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(NOT failed)
        execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${owner}
            OUTPUT_VARIABLE source RESULT_VARIABLE failed)
        execute_process(COMMAND dpkg-query -W "-f=\${Built-Using}" ${owner}
            OUTPUT_VARIABLE built_using OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(failed OR NOT source MATCHES "^([^ ]+) ([^ ]+)$")
        message(FATAL_ERROR "No Debian package owns ${dll}: its source cannot be named")
    endif()
    set(${out_package} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${out_version} ${CMAKE_MATCH_2} PARENT_SCOPE)
    set(${out_built_using} "${built_using}" PARENT_SCOPE)
endfunction()
foreach(dll IN LISTS METROLLE_MINGW_RUNTIME)
    if(dll MATCHES "libstdc")
        metrolle_debian_source(${dll} gcc_runtime_source gcc_runtime_version built_using)
        # "gcc-12 (= 12.2.0-14+deb12u1)": GCC's own source, which the
        # packaging above applies its patches to.
        set(gcc_runtime_built_from)
        if(built_using MATCHES "^([^ ,]+) \\(= ([^)]+)\\)")
            set(gcc_runtime_built_from "\nbuilt from GCC's source, Debian's source package ${CMAKE_MATCH_1}, version\n${CMAKE_MATCH_2}:\n  https://sources.debian.org/src/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}/\n  apt-get source ${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
        endif()
    elseif(dll MATCHES "libwinpthread")
        metrolle_debian_source(${dll} winpthreads_source winpthreads_version built_using)
    endif()
endforeach()

# The licences: the game's, Qt's and the mingw runtime's, and a notice that
# says where the source of each is found.
file(READ ${METROLLE_WINDOWS_QT}/licenses/SOURCE qt_source)
string(STRIP "${qt_source}" qt_source)
string(REGEX REPLACE "^qt6-base_" "" qt_source_version "${qt_source}")
configure_file(${CMAKE_SOURCE_DIR}/windows/qt-notice.txt.in ${CMAKE_BINARY_DIR}/QT-NOTICE.txt @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${CMAKE_BINARY_DIR}/QT-NOTICE.txt DESTINATION .)
install(FILES
    ${CMAKE_SOURCE_DIR}/windows/licenses/gcc-runtime.txt
    ${CMAKE_SOURCE_DIR}/windows/licenses/winpthreads.txt
    DESTINATION licenses/mingw-w64)
install(FILES ${CMAKE_SOURCE_DIR}/windows/licenses/cmake-nsis-template.txt
    DESTINATION licenses/cmake)
install(FILES
    ${METROLLE_WINDOWS_QT}/licenses/LGPL-3.0-only.txt
    ${METROLLE_WINDOWS_QT}/licenses/GPL-3.0-only.txt
    DESTINATION licenses/qt)
install(FILES ${METROLLE_WINDOWS_QT}/licenses/copyright
    DESTINATION licenses/qt RENAME debian-copyright.txt)

set(CPACK_GENERATOR ZIP NSIS)
# The NSIS commands below keep their quotes.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME Metrolle)
set(CPACK_PACKAGE_VENDOR "Gli sviluppatori di Metrolle")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Esercizi di conversione tra le unità di lunghezza")
set(CPACK_PACKAGE_FILE_NAME metrolle-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Metrolle)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Metrolle)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_EXECUTABLES metrolle Metrolle)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# 64-bit installer: makensis makes a 32-bit one by default, which has no
# place on a 64-bit-only system and installs into the 32-bit folders.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Metrolle)
set(CPACK_NSIS_PACKAGE_NAME Metrolle)
set(CPACK_NSIS_MUI_ICON ${METROLLE_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${METROLLE_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME metrolle.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
# The record lives in %ProgramData%\Metrolle, shared by all users of the
# computer: the installer makes it and lets the Users group (S-1-5-32-545,
# named in the system's language) change it. Uninstalling keeps the record.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  SetShellVarContext all
  CreateDirectory "$APPDATA\Metrolle"
  nsExec::Exec '"$SYSDIR\icacls.exe" "$APPDATA\Metrolle" /grant *S-1-5-32-545:(OI)(CI)M'
  Pop $0
]=])
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MENU_LINKS LEGGIMI.txt "Guida per gli insegnanti")

# CPack's own NSIS script has no variable for the uninstaller's shortcut,
# its messages and the installed size: windows/NSIS.template.in is CMake
# 3.25's, changed there, and these are its texts.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/windows)
set(CPACK_METROLLE_UNINSTALL_LINK "Disinstalla Metrolle")
set(CPACK_METROLLE_UNINSTALL_TEXT [=[Metrolle verrà disinstallato dalla cartella qui sotto. Il record degli alunni (i file eq.txt e neq.txt) resta nella cartella C:\ProgramData\Metrolle: per toglierlo, cancellate anche quella cartella.]=])
set(CPACK_METROLLE_RECORD_KEPT [=[Il record degli alunni resta in C:\ProgramData\Metrolle.]=])
set(CPACK_METROLLE_ALREADY_INSTALLED [=[Metrolle è già installato su questo computer.$\n$\nSì: toglie prima la versione installata e poi installa questa.$\nNo: installa questa versione sopra quella installata.$\nAnnulla: esce senza cambiare nulla.$\n$\nIl record degli alunni resta in ogni caso.]=])
set(CPACK_METROLLE_UNINSTALL_FAILED "Non sono riuscito a togliere la versione installata di Metrolle.")
set(CPACK_METROLLE_COPYRIGHT "© ${METROLLE_COPYRIGHT_YEAR} gli sviluppatori di Metrolle")
set(CPACK_METROLLE_INSTALLER_DESCRIPTION "Programma di installazione di Metrolle")
set(CPACK_METROLLE_VERSION_QUAD ${PROJECT_VERSION}.0)
include(CPack)
