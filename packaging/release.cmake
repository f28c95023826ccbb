# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The changelog's latest entry is the release: it must be for the project's
# version, and its date (METROLLE_RELEASE_DATE, YYYY-MM-DD in UTC) dates the
# AppStream release and the manual pages. dpkg-parsechangelog reads it, as
# dpkg-buildpackage does for the package's SOURCE_DATE_EPOCH.
include_guard(GLOBAL)

# The version and the UTC date of a changelog's latest entry.
function(metrolle_read_changelog changelog out_version out_date)
    find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
    if(NOT DPKG_PARSECHANGELOG)
        message(FATAL_ERROR "dpkg-parsechangelog (Debian's dpkg-dev) is needed to read ${changelog}")
    endif()
    execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${changelog}
        OUTPUT_VARIABLE fields RESULT_VARIABLE status ERROR_VARIABLE error)
    if(NOT status EQUAL 0 OR NOT fields MATCHES "\nVersion: ([^\n]+)\n")
        message(FATAL_ERROR "${changelog}: dpkg-parsechangelog cannot read it: ${error}")
    endif()
    set(version ${CMAKE_MATCH_1})
    if(NOT fields MATCHES "\nTimestamp: ([0-9]+)\n")
        message(FATAL_ERROR "${changelog}: the latest entry has no date")
    endif()
    # string(TIMESTAMP) tells the time of SOURCE_DATE_EPOCH when that is set.
    set(ENV{SOURCE_DATE_EPOCH} ${CMAKE_MATCH_1})
    string(TIMESTAMP date "%Y-%m-%d" UTC)
    unset(ENV{SOURCE_DATE_EPOCH})
    set(${out_version} ${version} PARENT_SCOPE)
    set(${out_date} ${date} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    return()
endif()
set(METROLLE_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${METROLLE_CHANGELOG})
# A packager's SOURCE_DATE_EPOCH (dpkg-buildpackage's) is put back after.
set(outer_epoch "$ENV{SOURCE_DATE_EPOCH}")
metrolle_read_changelog(${METROLLE_CHANGELOG} release_version METROLLE_RELEASE_DATE)
if(NOT outer_epoch STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} ${outer_epoch})
endif()
if(NOT release_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog: the latest entry is for ${release_version}, "
        "the project is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
