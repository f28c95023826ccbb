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

# The licences: the game's, and Qt's with where its source is found.
file(READ ${METROLLE_WINDOWS_QT}/licenses/SOURCE qt_source)
string(STRIP "${qt_source}" qt_source)
string(REGEX REPLACE "^qt6-base_" "" qt_source_version "${qt_source}")
configure_file(${CMAKE_SOURCE_DIR}/windows/qt-notice.txt.in ${CMAKE_BINARY_DIR}/QT-NOTICE.txt @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${CMAKE_BINARY_DIR}/QT-NOTICE.txt DESTINATION .)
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
include(CPack)
