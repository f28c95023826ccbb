# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The build's facts for the program, buildinfo.h. The school's texts are
# whatever the school typed: each of their bytes goes in as a string literal
# of its own, a hex escape, so that no text (quotes, backslashes, line breaks)
# can end a literal early or read as anything but itself.

# The text as adjacent C++ string literals, one a byte: "\x53" "\x63" "".
function(metrolle_cxx_bytes out text)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\"\\\\x\\1\" " literals "${hex}")
    set(${out} "${literals}\"\"" PARENT_SCOPE)
endfunction()

# Writes HEADER from buildinfo.h.in with METROLLE_INSTITUTION and
# METROLLE_CREDITS as they stand.
function(metrolle_configure_buildinfo header)
    metrolle_cxx_bytes(METROLLE_INSTITUTION_BYTES "${METROLLE_INSTITUTION}")
    metrolle_cxx_bytes(METROLLE_CREDITS_BYTES "${METROLLE_CREDITS}")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/buildinfo.h.in ${header} @ONLY)
endfunction()
