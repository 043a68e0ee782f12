# Registers one test executable's tests with ctest; ctest includes this script (through the executable's
# TEST_INCLUDE_FILES entry) each time it reads the build tree. A process costs far more to start than most
# tests cost to run, so each test suite runs in one process (named after the suite), and only the tests
# that need a process, the display's focus or minutes of their own are registered one by one.
#
# Every entry writes its tests' results, skips and their reasons among them, to a file of its own in
# test_results_directory (GoogleTest's XML). ctest shows an entry as skipped only by the exit status
# skip_exit_code, which the test main returns (asked with --skip_exit_code) when every test of the entry
# skipped and none failed; an entry that also passed tests passes, and any other status but 0 is a failure.
#
# Set by the including file: test_executable, test_label, test_working_directory, test_list_file,
# test_results_directory, own_process_filter, serial_filter, long_filter, long_serial_filter,
# no_display_filter (gtest filter patterns), suite_timeout_base, suite_timeout_per_test, test_timeout,
# long_test_timeout, skip_exit_code.

cmake_policy(PUSH)
cmake_policy(SET CMP0057 NEW)

function(brisolan_list_tests out filter)
    execute_process(COMMAND "${test_executable}" --gtest_list_tests "--gtest_filter=${filter}"
        WORKING_DIRECTORY "${test_working_directory}"
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE result
        TIMEOUT 300)
    if(NOT result EQUAL 0)
        set(${out} "" PARENT_SCOPE)
        set(brisolan_listing_failed "${result}: ${errors}" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE ";" "" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    set(names "")
    set(suite "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([A-Za-z0-9_/]+)\\.( +#.*)?$")
            set(suite "${CMAKE_MATCH_1}")
        elseif(suite AND line MATCHES "^  ([A-Za-z0-9_/]+)( +#.*)?$")
            list(APPEND names "${suite}.${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The lines that register one entry: `name` runs the tests `filter` selects.
function(brisolan_entry script_var name filter properties)
    string(REPLACE "/" "_" results_name "${name}")
    string(APPEND ${script_var}
        "add_test([==[${name}]==] [==[${test_executable}]==] [==[--gtest_filter=${filter}]==] "
        "[==[--gtest_output=xml:${test_results_directory}/${results_name}.xml]==] [==[--skip_exit_code=${skip_exit_code}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${test_working_directory}]==] "
        "SKIP_RETURN_CODE ${skip_exit_code} ${properties})\n")
    set(${script_var} "${${script_var}}" PARENT_SCOPE)
endfunction()

# One entry for each test matching `filter`, run alone.
function(brisolan_add_single_tests script_var filter properties)
    brisolan_list_tests(names "${filter}")
    set(script "${${script_var}}")
    foreach(name IN LISTS names)
        brisolan_entry(script "${name}" "${name}" "${properties}")
    endforeach()
    set(${script_var} "${script}" PARENT_SCOPE)
    set(brisolan_listing_failed "${brisolan_listing_failed}" PARENT_SCOPE)
endfunction()

function(brisolan_write_test_list)
    set(brisolan_listing_failed "")
    set(single "${own_process_filter}:${serial_filter}:${long_filter}:${long_serial_filter}:${no_display_filter}")
    set(script "")
    # Until a tree has run its tests once, ctest starts them by these costs, biggest first, so the long
    # tests and the largest suites do not begin last and hold up the end of a run: a suite costs one for
    # each of its tests, a long test as much as a large suite.
    set(long_test_cost 50)
    brisolan_add_single_tests(script "${own_process_filter}" "LABELS [==[${test_label}]==] TIMEOUT ${test_timeout}")
    brisolan_add_single_tests(script "${serial_filter}" "LABELS [==[${test_label}]==] TIMEOUT ${test_timeout} RUN_SERIAL TRUE")
    brisolan_add_single_tests(script "${long_filter}" "LABELS [==[${test_label}\;long]==] TIMEOUT ${long_test_timeout} COST ${long_test_cost}")
    brisolan_add_single_tests(script "${long_serial_filter}" "LABELS [==[${test_label}\;long]==] TIMEOUT ${long_test_timeout} RUN_SERIAL TRUE")
    # DISPLAY names a server's socket in a folder that cannot exist: unset, it would let the framework open ":0",
    # where a server of other work may run.
    brisolan_add_single_tests(script "${no_display_filter}" "LABELS [==[${test_label}]==] TIMEOUT ${test_timeout} ENVIRONMENT_MODIFICATION DISPLAY=set:/nonexistent/X0")

    brisolan_list_tests(names "-${single}")
    set(suites "")
    foreach(name IN LISTS names)
        string(REGEX REPLACE "\\..*$" "" suite "${name}")
        if(NOT suite IN_LIST suites)
            list(APPEND suites "${suite}")
            set(count_${suite} 0)
        endif()
        math(EXPR count_${suite} "${count_${suite}} + 1")
    endforeach()
    foreach(suite IN LISTS suites)
        math(EXPR timeout "${suite_timeout_base} + ${suite_timeout_per_test} * ${count_${suite}}")
        brisolan_entry(script "${suite}" "${suite}.*-${single}" "LABELS [==[${test_label}]==] TIMEOUT ${timeout} COST ${count_${suite}}")
    endforeach()

    # A listing that failed is not kept, so the next run lists again; this run shows it as a failing test.
    if(brisolan_listing_failed)
        get_filename_component(executable_name "${test_executable}" NAME)
        add_test("${executable_name}_LISTING_FAILED" sh -c "\"$0\" --gtest_list_tests; exit 1" "${test_executable}")
        set_tests_properties("${executable_name}_LISTING_FAILED" PROPERTIES LABELS "${test_label}")
        return()
    endif()
    file(WRITE "${test_list_file}" "${script}")
endfunction()

if(NOT EXISTS "${test_executable}")
    get_filename_component(executable_name "${test_executable}" NAME)
    add_test("${executable_name}_NOT_BUILT" "${test_executable}")
else()
    if(NOT EXISTS "${test_list_file}" OR "${test_executable}" IS_NEWER_THAN "${test_list_file}")
        file(REMOVE "${test_list_file}")
        brisolan_write_test_list()
    endif()
    if(EXISTS "${test_list_file}")
        include("${test_list_file}")
    endif()
endif()

cmake_policy(POP)
