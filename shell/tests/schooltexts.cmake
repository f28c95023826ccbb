# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# A school's texts reach the game byte for byte, whatever they hold (quotes,
# backslashes, $, a tab, a list separator, CMake's and make's own marks; not
# a line break, which CMake's cache cuts off): given to make as make run and
# make package take them, configured into buildinfo.h and built into the
# smallest program that includes it, which writes them back.
# Usage: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P schooltexts.cmake
cmake_minimum_required(VERSION 3.25)
set(institution [==[Scuola "G. Rodari", Torino]==])
set(credits "Classe 4ª B\t")
string(APPEND credits [==[\"x\" \n \ $HOME $$ $(x) ${x} @PROJECT_VERSION@ 'q' `id` a;b #c %d \]==])
set(program_dir ${CMAKE_CURRENT_LIST_DIR}/schooltexts)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Makes GOAL of names.mk for the program in WORK_DIR/BUILD (with the texts
# on make's command line when GIVEN), builds it and checks what it holds.
function(check_texts row goal given build)
    if(given)
        set(institution_given "METROLLE_INSTITUTION=${institution}")
        set(credits_given "METROLLE_CREDITS=${credits}")
    else()
        set(institution_given "NOT_GIVEN=")
        set(credits_given "NOT_GIVEN=")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
            --unset=MAKEFLAGS --unset=METROLLE_INSTITUTION --unset=METROLLE_CREDITS
            make -s -f ${program_dir}/names.mk ${goal} SOURCE_DIR=${SOURCE_DIR}
            PROGRAM_DIR=${program_dir} BUILD_DIR=${WORK_DIR}/${build}
            "${institution_given}" "${credits_given}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${row}: make ${goal} failed (${status})")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/${build} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${row}: the program did not build")
    endif()
    execute_process(COMMAND ${WORK_DIR}/${build}/writetexts ${WORK_DIR}/institution ${WORK_DIR}/credits
        RESULT_VARIABLE status)
    file(READ ${WORK_DIR}/institution institution_held)
    file(READ ${WORK_DIR}/credits credits_held)
    if(NOT status EQUAL 0 OR NOT institution_held STREQUAL institution OR NOT credits_held STREQUAL credits)
        message(FATAL_ERROR "${row}: the program holds [${institution_held}] and [${credits_held}],"
            " not [${institution}] and [${credits}]")
    endif()
    message(STATUS "${row}: the texts as given")
endfunction()

check_texts("make run" run-names TRUE run)
check_texts("make run again, no texts given: the build keeps them" run-names FALSE run)
check_texts("make package" package-names TRUE package)
