# Fixes to the framework's own files, for faults users meet that the plug-in's code cannot reach. Each fix is
# one patch in cmake/framework-fixes/ (README.md there says what each mends). At configure time the files a
# fix changes, and the files they include by a path relative to themselves, are copied into the build tree
# and patched there; the framework's installed files are never touched. Only the compile unit that needs a
# patched file is pointed at the copy, so every other unit compiles exactly as before. A patch whose text
# is not found (a framework version that changed or moved it) stops the configure, naming the fix and the
# file: such a version is met consciously, and the fix is dropped or made again for it.
find_program(BRISOLAN_PATCH_PROGRAM patch REQUIRED)

set(BRISOLAN_FRAMEWORK_FIXES_DIR "${CMAKE_SOURCE_DIR}/cmake/framework-fixes")
set(BRISOLAN_FRAMEWORK_COPY_DIR "${CMAKE_BINARY_DIR}/framework-fixes")

# Copies `FILES` (paths below the framework's modules folder) into the build tree with `PATCHES` applied in
# order, and links `LINKS` there to the framework's own. A copy is written only when its text changed, so a
# configure again rebuilds nothing.
function(brisolan_patched_framework_copy)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "FILES;LINKS;PATCHES")
    foreach(link IN LISTS arg_LINKS)
        get_filename_component(folder "${BRISOLAN_FRAMEWORK_COPY_DIR}/${link}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(CREATE_LINK "${JUCE_MODULES_DIR}/${link}" "${BRISOLAN_FRAMEWORK_COPY_DIR}/${link}" SYMBOLIC)
    endforeach()
    set(stage "${BRISOLAN_FRAMEWORK_COPY_DIR}/stage")
    file(REMOVE_RECURSE "${stage}")
    foreach(file IN LISTS arg_FILES)
        set(original "${JUCE_MODULES_DIR}/${file}")
        if(NOT EXISTS "${original}")
            message(FATAL_ERROR "Framework fixes: the framework has no ${file} (${original}).")
        endif()
        # The framework's files end their lines with CR LF; the patches are plain text with LF.
        file(READ "${original}" text)
        string(REPLACE "\r\n" "\n" text "${text}")
        file(WRITE "${stage}/${file}" "${text}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
    endforeach()

    foreach(fix IN LISTS arg_PATCHES)
        set(patch_file "${BRISOLAN_FRAMEWORK_FIXES_DIR}/${fix}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}")
        file(STRINGS "${patch_file}" targets REGEX "^\\+\\+\\+ b/")
        list(TRANSFORM targets REPLACE "^\\+\\+\\+ b/([^\t]*).*$" "\\1")
        # No fuzz: every line of a hunk's context must be found as it is.
        execute_process(
            COMMAND "${BRISOLAN_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch --reject-file=-
                    -p1 -d "${stage}" -i "${patch_file}"
            RESULT_VARIABLE failed
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(failed)
            message(FATAL_ERROR "Framework fix ${fix} does not apply to the framework's ${targets} "
                                "(${JUCE_MODULES_DIR}): the text it changes is not there. Check whether this "
                                "framework version still has the fault, then drop the fix or make it again.\n${output}")
        endif()
    endforeach()

    foreach(file IN LISTS arg_FILES)
        file(READ "${stage}/${file}" patched)
        set(copy "${BRISOLAN_FRAMEWORK_COPY_DIR}/${file}")
        set(old "")
        if(EXISTS "${copy}")
            file(READ "${copy}" old)
        endif()
        if(NOT old STREQUAL patched)
            file(WRITE "${copy}" "${patched}")
        endif()
    endforeach()
    file(REMOVE_RECURSE "${stage}")
endfunction()

# A target of the framework compiles the patched copy of one of its units in place of the framework's, with the
# options of the unit it replaces.
function(brisolan_compile_patched_unit target unit what)
    set(original_unit "${JUCE_MODULES_DIR}/${unit}")
    set(patched_unit "${BRISOLAN_FRAMEWORK_COPY_DIR}/${unit}")
    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(FIND sources "${original_unit}" at)
    if(at LESS 0)
        message(FATAL_ERROR "Framework fixes: the framework's ${what} target does not compile ${original_unit}.")
    endif()
    list(REMOVE_AT sources ${at})
    list(INSERT sources ${at} "${patched_unit}")
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
    set_source_files_properties("${patched_unit}" PROPERTIES
        COMPILE_OPTIONS "${BRISOLAN_FRAMEWORK_UNIT_OPTIONS}" SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The VST3 wrapper: its unit and the wrapper the unit includes. The headers the wrapper includes by a path
# relative to itself are the framework's own, through a link: the module's header includes some of them too,
# and a copy would be a second file that each defines its names again.
brisolan_patched_framework_copy(
    FILES
        juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp
        juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
    LINKS
        juce_audio_plugin_client/utility
    PATCHES
        vst3-active-run-loops-removed-incorrectly.patch
        vst3-damaged-state-trailer-read-outside-the-state.patch
        vst3-older-hosts-keep-zeros-for-fresh-values.patch
        vst3-editor-grows-under-a-host-scale.patch
        vst3-instance-released-under-the-message-thread-lock.patch
        vst3-editor-short-of-a-window-the-host-rounded-out.patch)

# The VST3 plug-in alone compiles the copy: its wrapper's unit comes from the framework's VST3 client target,
# which only it links, and the copy compiles with the options of the unit it replaces.
brisolan_compile_patched_unit(juce_audio_plugin_client_VST3 juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp "VST3 client")

# The audio processors module: its unit and the parameter tree's source the unit includes; every other file
# and folder the two include by a path relative to themselves is the framework's own, through a link.
file(GLOB processors_utilities RELATIVE "${JUCE_MODULES_DIR}" "${JUCE_MODULES_DIR}/juce_audio_processors/utilities/*")
list(REMOVE_ITEM processors_utilities juce_audio_processors/utilities/juce_AudioProcessorValueTreeState.cpp)
brisolan_patched_framework_copy(
    FILES
        juce_audio_processors/juce_audio_processors.cpp
        juce_audio_processors/utilities/juce_AudioProcessorValueTreeState.cpp
    LINKS
        juce_audio_processors/juce_audio_processors.h
        juce_audio_processors/format
        juce_audio_processors/format_types
        juce_audio_processors/processors
        juce_audio_processors/scanning
        ${processors_utilities}
    PATCHES
        parameter-tree-timer-runs-before-its-table.patch)

# Every program that compiles the module's unit (the shared code, the hosting framework) compiles the copy,
# with the options of the unit it replaces.
brisolan_compile_patched_unit(juce_audio_processors juce_audio_processors/juce_audio_processors.cpp "audio processors")
list(APPEND BRISOLAN_FRAMEWORK_UNITS "${BRISOLAN_FRAMEWORK_COPY_DIR}/juce_audio_processors/juce_audio_processors.cpp")

# The LV2 wrapper: its unit and the wrapper the unit includes, compiled by the LV2 plug-in alone in place of
# the framework's, as the VST3 one above.
brisolan_patched_framework_copy(
    FILES
        juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp
        juce_audio_plugin_client/LV2/juce_LV2_Client.cpp
    PATCHES
        lv2-every-parameter-scanned-each-block.patch)

brisolan_compile_patched_unit(juce_audio_plugin_client_LV2 juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp "LV2 client")
