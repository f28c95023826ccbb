# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# What the game installs beside the program for its readers: the manual pages
# in English and Italian (section 1, beside the binary in /usr/bin, as
# Debian's other education programs have it; section 6 would ask for
# /usr/games) and the teacher's guide. The Debian package itself is built by
# debhelper from debian/ (make package); its tests are here.
set(docs_dir ${CMAKE_BINARY_DIR}/packaging)
foreach(page metrolle.1 it/metrolle.1)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${page}.in ${docs_dir}/${page} @ONLY)
endforeach()
install(FILES ${docs_dir}/metrolle.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs_dir}/it/metrolle.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)
install(FILES ${CMAKE_SOURCE_DIR}/LEGGIMI.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(BUILD_TESTING)
    add_test(NAME release_date
        COMMAND ${CMAKE_COMMAND} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/packaging
            -P ${CMAKE_CURRENT_LIST_DIR}/tests/release_date.cmake)
    find_program(LINTIAN lintian REQUIRED)
    find_program(DPKG_BUILDPACKAGE dpkg-buildpackage REQUIRED)
    # The package make package builds (the release build, with dpkg-buildflags'
    # hardening), not this build's: its control data, files and binary.
    set(package_dir ${CMAKE_BINARY_DIR}/packaging/deb)
    add_test(NAME debian_package
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-package.sh ${CMAKE_SOURCE_DIR} ${package_dir})
    set_tests_properties(debian_package PROPERTIES
        FIXTURES_SETUP debian_package TIMEOUT 1200 ENVIRONMENT CMAKE_BUILD_PARALLEL_LEVEL=6)
    add_test(NAME debian_package_lintian
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/lintian-package.sh ${LINTIAN} ${package_dir})
    set_tests_properties(debian_package_lintian PROPERTIES FIXTURES_REQUIRED debian_package)
    # make package again from another folder, under another umask, time zone
    # and locale, must give the same bytes.
    add_test(NAME debian_package_reproducible
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-reproducible.sh
            ${CMAKE_SOURCE_DIR} ${package_dir} ${CMAKE_BINARY_DIR}/packaging/reproducible)
    set_tests_properties(debian_package_reproducible PROPERTIES
        FIXTURES_REQUIRED debian_package TIMEOUT 1200 ENVIRONMENT CMAKE_BUILD_PARALLEL_LEVEL=6)
endif()
