# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The Windows packages: a portable zip, an NSIS installer and a Windows
# Installer package (MSI), all holding the game, the Qt DLLs and plugins it
# loads and the mingw runtime, stripped. There is no windeployqt for this Qt:
# the list is kept here, as windeployqt's rules give it for a Widgets program
# that loads no image format plugin (its pictures are PNGs, which Qt6Gui reads
# itself).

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
metrolle_deploy(${METROLLE_WINDOWS_QT}/plugins/styles/qmodernwindowsstyle.dll styles)
foreach(dll IN LISTS METROLLE_MINGW_RUNTIME)
    metrolle_deploy(${dll} .)
endforeach()
add_custom_target(deploy ALL DEPENDS ${deployed})

# Qt's Italian texts. qt.conf makes the program's folder Qt's prefix, where Qt
# looks for translations/; the plugins it finds beside the program anyway. It
# also gives the windows platform its options (cross.cmake).
install(FILES ${METROLLE_WINDOWS_QT}/translations/qtbase_it.qm DESTINATION translations)
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\r\nPrefix = .\r\n[Platforms]\r\nWindowsArguments = ${METROLLE_WINDOWS_PLATFORM_ARGUMENTS}\r\n")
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

# Text that Notepad opens by double-click on every Windows 10: UTF-8 with a
# byte order mark, CR LF line ends. The guide as plain text, its parts about
# Windows first (windows/leggimi.py).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/LEGGIMI.md ${CMAKE_SOURCE_DIR}/windows/leggimi.py)
execute_process(COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/windows/leggimi.py
    ${CMAKE_SOURCE_DIR}/LEGGIMI.md ${CMAKE_BINARY_DIR}/LEGGIMI.txt COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/LEGGIMI.txt DESTINATION .)
set(windows_text ${CMAKE_BINARY_DIR}/windows-text)
string(ASCII 239 187 191 byte_order_mark)
# metrolle_windows_text(SOURCE DESTINATION [NAME]): installs a copy of a text
# file in Notepad's form.
function(metrolle_windows_text source destination)
    get_filename_component(name ${source} NAME)
    if(ARGC GREATER 2)
        set(name ${ARGV2})
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REGEX REPLACE "^${byte_order_mark}" "" text "${text}")
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${windows_text}/${destination}/${name} "${byte_order_mark}${text}")
    install(FILES ${windows_text}/${destination}/${name} DESTINATION ${destination})
endfunction()

# The Debian source package and version of every bundled part that Debian
# builds (windows/sources.sh names them); make windows writes the packages
# themselves beside the Windows packages, in debian-sources/.
find_file(METROLLE_NSIS_STUB lzma-amd64-unicode PATHS /usr/share/nsis/Stubs
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(bundled_by_debian ${METROLLE_MINGW_RUNTIME} ${METROLLE_NSIS_STUB})
set(sources_script ${CMAKE_SOURCE_DIR}/windows/sources.sh)
execute_process(COMMAND bash ${sources_script} --list ${METROLLE_WINDOWS_QT} ${bundled_by_debian}
    OUTPUT_VARIABLE sources OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" sources "${sources}")
foreach(line IN LISTS sources)
    if(NOT line MATCHES "^([^ ]+) ([^ ]+) ([^ ]+)$")
        message(FATAL_ERROR "windows/sources.sh: an odd line '${line}'")
    endif()
    set(source ${CMAKE_MATCH_2})
    set(version ${CMAKE_MATCH_3})
    # @libstdc___6_source@ and the like in the notice.
    string(REGEX REPLACE "[^a-z0-9]" "_" role "${CMAKE_MATCH_1}")
    set(${role}_source ${source})
    set(${role}_version ${version})
endforeach()
foreach(role qt translations libstdc___6 libstdc___6_ libwinpthread_1 lzma_amd64_unicode)
    if(NOT ${role}_source)
        message(FATAL_ERROR "windows/sources.sh named no source for ${role}")
    endif()
endforeach()
set(debian_sources ${CMAKE_BINARY_DIR}/debian-sources)
add_custom_target(debian_sources ALL
    COMMAND bash ${sources_script} ${debian_sources} ${METROLLE_WINDOWS_QT} ${bundled_by_debian}
    COMMENT "Writing the Debian source packages of the bundled parts")

# The licences: the game's, Qt's and its bundled code's, the mingw runtime's,
# the installer's; and a notice that names each part, its licence and where
# its source is.
configure_file(${CMAKE_SOURCE_DIR}/windows/qt-notice.txt.in ${CMAKE_BINARY_DIR}/QT-NOTICE.txt @ONLY)
metrolle_windows_text(${CMAKE_BINARY_DIR}/QT-NOTICE.txt .)
metrolle_windows_text(${CMAKE_SOURCE_DIR}/LICENSE . LICENSE.txt)
foreach(licence gcc-runtime winpthreads)
    metrolle_windows_text(${CMAKE_SOURCE_DIR}/windows/licenses/${licence}.txt licenses/mingw-w64)
endforeach()
metrolle_windows_text(${CMAKE_SOURCE_DIR}/windows/licenses/cmake-nsis-template.txt licenses/cmake)
metrolle_windows_text(/usr/share/doc/nsis/copyright licenses/nsis debian-copyright.txt)
file(GLOB qt_licences ${METROLLE_WINDOWS_QT}/licenses/*.txt)
foreach(licence IN LISTS qt_licences)
    metrolle_windows_text(${licence} licenses/qt)
endforeach()
metrolle_windows_text(${METROLLE_WINDOWS_QT}/licenses/copyright licenses/qt debian-copyright.txt)

# The MSI is built by windows/msi.py with Debian's wixl from CPack's staged
# files (the External generator).
set(CPACK_GENERATOR ZIP NSIS External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_SOURCE_DIR}/windows/msi.cmake)
set(CPACK_METROLLE_MSI_SCRIPT ${CMAKE_SOURCE_DIR}/windows/msi.py)
set(CPACK_METROLLE_ICON ${METROLLE_WINDOWS_ICON})
# Every staged file dated by SOURCE_DATE_EPOCH before it is packed: the zip,
# the installer and the MSI keep the files' times.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/windows/stamp-staged.cmake)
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
# The installer keeps no file's date (SetDateSave off): CPack writes a file of
# its own into it when it runs, dated then; the installed files are dated
# when installed.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n  SetDateSave off")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Metrolle)
set(CPACK_NSIS_PACKAGE_NAME Metrolle)
set(CPACK_NSIS_MUI_ICON ${METROLLE_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${METROLLE_WINDOWS_ICON})
# Windows scales a program that does not declare itself DPI-aware as a
# bitmap, blurred; this one draws at the screen's scale, its pictures rendered
# at 200 % (artwork/windows.cmake).
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_PACKAGE_ICON ${METROLLE_INSTALLER_HEADER})
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${METROLLE_INSTALLER_WELCOME})
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${METROLLE_INSTALLER_WELCOME})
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
