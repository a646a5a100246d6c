# Run by ctest before the tests (a suite's TEST_INCLUDE_FILES entry sets the variables below): lists
# the GoogleTest executable's tests and adds one ctest test per test suite (fixture), which runs the
# suite's tests in one process. Most tests take a few milliseconds, while a process of their own under
# the sanitizers, with Qt and its plugins loaded, takes most of a second on a busy machine.
#
# Tests that match `separate_tests` run one per process, so that long ones run beside the others.
# Tests that match `desktop_tests` run with `desktop_properties` instead of `properties`: together as
# their suite's group when the whole suite matches, else one per process.
#
# A group's test is named "Suite.*"; a test of its own keeps GoogleTest's name. A failing group's
# output names the failing tests ("[  FAILED  ] Suite.Test"). When `one_process` is true, all tests
# but the separate ones run as one group, named after the executable: for suites whose tests hold a
# lock and so run one after the other anyway.
#
# Variables: executable, working_directory, tests_file (the generated script, kept until the executable
# or the suite's definition_file changes), properties and desktop_properties (set_tests_properties
# lists without ENVIRONMENT), environment and desktop_environment, desktop_tests and separate_tests
# (regular expressions, empty for none), one_process, second_display, timeout (seconds for one test;
# a group gets more for each further test).

if(NOT EXISTS "${executable}")
    get_filename_component(missing "${executable}" NAME)
    add_test("${missing}_NOT_BUILT" "${missing}_NOT_BUILT")
    return()
endif()

# The tests of a suite that says `second_display` run on the test script's second X server under a
# lock of their own when there is one, else under the keyboard lock. The server's name changes from
# run to run: it is set here, not kept in the list.
macro(sondrel_include_tests)
    include("${tests_file}")
    if(second_display AND DEFINED ENV{SONDREL_TEST_SECOND_DISPLAY})
        set_tests_properties(${listed_tests} PROPERTIES RESOURCE_LOCK x11_second_display
            ENVIRONMENT_MODIFICATION "DISPLAY=set:$ENV{SONDREL_TEST_SECOND_DISPLAY}")
    elseif(second_display)
        set_tests_properties(${listed_tests} PROPERTIES RESOURCE_LOCK x11_keyboard)
    endif()
endmacro()

if(EXISTS "${tests_file}" AND "${tests_file}" IS_NEWER_THAN "${executable}"
   AND "${tests_file}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   AND "${tests_file}" IS_NEWER_THAN "${definition_file}")
    sondrel_include_tests()
    return()
endif()

# Appends to `script` the test `name`, which runs the tests that `filter` selects, `count` of them.
function(sondrel_emit_test name filter count desktop)
    if(desktop)
        list(JOIN desktop_properties " " test_properties)
        set(test_environment "${desktop_environment}")
    else()
        list(JOIN properties " " test_properties)
        set(test_environment "${environment}")
    endif()
    math(EXPR test_timeout "${timeout} + (${count} - 1) * 5")
    string(APPEND test_properties " TIMEOUT ${test_timeout} ENVIRONMENT [==[${test_environment}]==]")
    # A skipped test marks its ctest test as skipped; in a group, it would hide the others' failures.
    if(count EQUAL 1)
        string(APPEND test_properties " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
    endif()
    string(APPEND script
        "list(APPEND listed_tests [==[${name}]==])\n"
        "add_test([==[${name}]==] [==[${executable}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${working_directory}]==] "
        "${test_properties})\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()

# The scripts of all suites share one scope: the grouping keeps its variables in a function's.
function(sondrel_group_tests listing)
    # One list entry per line; names are C++ identifiers with "/" and digits, so they hold no ";".
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^  ([^ ]+)")
            # A test of the current suite; parameterised ones carry their value after "#".
            list(APPEND "tests_of_${suite}" "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^([^ ]+)\\.( *#.*)?$")
            set(suite "${CMAKE_MATCH_1}")
            list(APPEND suites "${suite}")
        endif()
    endforeach()

    set(script "set(listed_tests \"\")\n")
    if(one_process)
        set(grouped "")
        set(own "")
        foreach(suite IN LISTS suites)
            foreach(test IN LISTS "tests_of_${suite}")
                if(separate_tests AND "${suite}.${test}" MATCHES "${separate_tests}")
                    list(APPEND own "${suite}.${test}")
                else()
                    list(APPEND grouped "${suite}.${test}")
                endif()
            endforeach()
        endforeach()
        list(LENGTH grouped count)
        if(count GREATER 0)
            set(filter "*")
            if(own)
                list(JOIN own ":" excluded)
                string(APPEND filter "-${excluded}")
            endif()
            get_filename_component(name "${executable}" NAME)
            sondrel_emit_test("${name}" "${filter}" ${count} FALSE)
        endif()
        foreach(test IN LISTS own)
            sondrel_emit_test("${test}" "${test}" 1 FALSE)
        endforeach()
        set(suites "")
    endif()
    foreach(suite IN LISTS suites)
        set(grouped "")
        set(own "")
        set(desktop "")
        foreach(test IN LISTS "tests_of_${suite}")
            set(full "${suite}.${test}")
            if(separate_tests AND full MATCHES "${separate_tests}")
                list(APPEND own "${test}")
            elseif(desktop_tests AND full MATCHES "${desktop_tests}")
                list(APPEND desktop "${test}")
            else()
                list(APPEND grouped "${test}")
            endif()
        endforeach()
        # A suite wholly on the desktop is one group there; else its desktop tests run one by one.
        set(group_on_desktop FALSE)
        if(desktop AND NOT grouped)
            set(grouped ${desktop})
            set(desktop "")
            set(group_on_desktop TRUE)
        endif()
        list(APPEND own ${desktop})

        list(LENGTH grouped count)
        if(count EQUAL 1 AND NOT own)
            sondrel_emit_test("${suite}.${grouped}" "${suite}.${grouped}" 1 ${group_on_desktop})
        elseif(count GREATER 0)
            set(filter "${suite}.*")
            if(own)
                list(TRANSFORM own PREPEND "${suite}." OUTPUT_VARIABLE excluded)
                list(JOIN excluded ":" excluded)
                string(APPEND filter "-${excluded}")
            endif()
            sondrel_emit_test("${suite}.*" "${filter}" ${count} ${group_on_desktop})
        endif()
        foreach(test IN LISTS own)
            set(on_desktop FALSE)
            if(desktop_tests AND "${suite}.${test}" MATCHES "${desktop_tests}")
                set(on_desktop TRUE)
            endif()
            sondrel_emit_test("${suite}.${test}" "${suite}.${test}" 1 ${on_desktop})
        endforeach()
    endforeach()
    file(WRITE "${tests_file}" "${script}")
endfunction()

execute_process(
    COMMAND "${executable}" --gtest_list_tests
    WORKING_DIRECTORY "${working_directory}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${executable} failed (${result}):\n${listing}")
endif()
sondrel_group_tests("${listing}")
sondrel_include_tests()
