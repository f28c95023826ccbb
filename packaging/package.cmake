# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The Debian package of the game (make package) and what Debian's conventions
# ask of it: a machine-readable copyright file, the changelog, manual pages in
# English and Italian, a description lintian accepts.
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
metrolle_release_date(METROLLE_RELEASE_DATE)

set(METROLLE_MAINTAINER "The Metrolle developers <metrolle@metrolle.invalid>" CACHE STRING
    "Maintainer field of the Debian package: whoever builds and hands out the package")

set(docs_dir ${CMAKE_BINARY_DIR}/packaging)
# Section 1 beside the binary in /usr/bin, as Debian's other education
# programs have it; section 6 would ask for /usr/games.
set(man_pages metrolle.1 it/metrolle.1)
set(compressed)
# Debian wants the changelog, the manual pages and documents as large as
# LEGGIMI.md compressed at the highest level and without a time stamp, so that
# the package is reproducible.
foreach(file changelog LEGGIMI.md ${man_pages})
    set(input ${CMAKE_CURRENT_LIST_DIR}/${file})
    if(file STREQUAL "LEGGIMI.md")
        set(input ${CMAKE_SOURCE_DIR}/${file})
    elseif(file MATCHES "\\.1$")
        set(input ${docs_dir}/${file})
        configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${file}.in ${input} @ONLY)
    endif()
    add_custom_command(OUTPUT ${docs_dir}/${file}.gz
        COMMAND gzip -9nc ${input} > ${docs_dir}/${file}.gz
        DEPENDS ${input}
        COMMENT "Compressing ${file}")
    list(APPEND compressed ${docs_dir}/${file}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${compressed})

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/metrolle)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${doc_dir})
install(FILES ${docs_dir}/LEGGIMI.md.gz DESTINATION ${doc_dir})
install(FILES ${docs_dir}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${docs_dir}/metrolle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs_dir}/it/metrolle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)

# strip leaves the compiler's .comment note, which Debian wants out of a
# package's binaries. This runs after the program's own install rule, which
# strips it when CPack asks.
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/metrolle\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME metrolle)
set(CPACK_PACKAGE_VENDOR "The Metrolle developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill in converting lengths, for primary school pupils")
# Lines of at most 80 characters; CPack indents them by one blank.
set(CPACK_PACKAGE_DESCRIPTION [=[
A game for primary school: the pupil converts lengths between the seven
metric units, from the millimetre to the kilometre, one question at a time,
and sees at once whether the answer was right. A game lasts fifteen minutes;
the best score and the name of its holder are kept for the next games.
The teacher can keep the numbers of the questions small.

All of the game speaks Italian.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${METROLLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Not found by the library scan: the fonts the layout and the dialogs are drawn
# with, the plugins that draw the SVG artwork (in libqt6svg6 up to Debian 12,
# in qt6-svg-plugins from 6.7.2-5 on, Debian 13) and Qt's Italian texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-dejavu-core, qt6-svg-plugins | libqt6svg6 (<< 6.7.2-5~), qt6-translations-l10n")
include(CPack)

if(BUILD_TESTING)
    find_program(LINTIAN lintian REQUIRED)
    set(package_dir ${CMAKE_BINARY_DIR}/packaging/deb)
    add_test(NAME debian_package
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-package.sh ${CMAKE_BINARY_DIR} ${package_dir})
    set_tests_properties(debian_package PROPERTIES FIXTURES_SETUP debian_package)
    add_test(NAME debian_package_lintian
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/lintian-package.sh ${LINTIAN} ${package_dir})
    set_tests_properties(debian_package_lintian PROPERTIES FIXTURES_REQUIRED debian_package)
    # make package twice, from two copies of the tree, must give the same .deb:
    # two Release builds of about 25 s each on 6 jobs.
    add_test(NAME debian_package_reproducible
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-reproducible.sh
            ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/packaging/reproducible)
    set_tests_properties(debian_package_reproducible PROPERTIES
        TIMEOUT 1200 ENVIRONMENT CMAKE_BUILD_PARALLEL_LEVEL=6)
endif()
