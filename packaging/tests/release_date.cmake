# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The release's date as the manual pages and AppStream show it, from the
# changelog trailer's date: a table of trailers and the UTC dates they give.
# Usage: cmake -DWORK_DIR=... -P release_date.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../release.cmake)

set(cases
    "day written with a zero|Sat, 02 Jan 2027 10:00:00 +0000|2027-01-02"
    "day of one digit|Sat, 2 Jan 2027 10:00:00 +0000|2027-01-02"
    "day of two digits|Wed, 23 Dec 2026 18:00:00 +0000|2026-12-23"
    "east of UTC, before its midnight|Fri, 01 Jan 2027 00:30:00 +0100|2026-12-31"
    "west of UTC, after its midnight|Thu, 31 Dec 2026 23:30:00 -0500|2027-01-01")
set(failures 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 trailer)
    list(GET case 2 expected)
    file(WRITE ${WORK_DIR}/changelog
        "metrolle (1.2.3) unstable; urgency=medium\n\n  * An entry.\n\n"
        " -- The Metrolle developers <metrolle@metrolle.invalid>  ${trailer}\n")
    metrolle_read_changelog(${WORK_DIR}/changelog version date)
    if(NOT version STREQUAL "1.2.3" OR NOT date STREQUAL expected)
        message(SEND_ERROR "${name}: '${trailer}' gave ${version} ${date}, expected 1.2.3 ${expected}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of the release dates were wrong")
endif()
