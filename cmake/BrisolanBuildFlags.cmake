# How the project's own code is compiled, apart from the framework's.
#
# Warnings: the project's sources, tests and tools compile with the framework's recommended warnings
# (BrisolanWarnings). The framework's module sources compile with warnings off and its headers are
# system headers, so every warning a build prints is one of ours. BRISOLAN_WERROR turns the project's
# warnings into errors; scripts/test.sh (and so CI) turns it on, an ad-hoc build leaves it off so an
# unfinished change still builds and runs.
#
# Compile time: nearly all of it went into the framework's headers, parsed again for every source file.
# The project's sources and tests now use precompiled framework headers (one set for the shared code, one
# for all test suites) and compile in unity batches, which parse them once per batch. In a batch, a name
# that two files of one folder both define at file scope (also inside an unnamed namespace, or brought in
# by a file-scope using-directive) clashes: give it a name of its own in its file. -DBRISOLAN_UNITY_BUILD=OFF compiles file by file (quicker to rebuild
# after touching one file).
option(BRISOLAN_WERROR "Treat warnings in the project's own code as errors" OFF)
option(BRISOLAN_UNITY_BUILD "Compile the project's sources and tests in batches" ON)
option(BRISOLAN_PRECOMPILED_HEADERS "Precompile the framework's headers for the project's sources and tests" ON)
set(BRISOLAN_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

add_library(BrisolanWarnings INTERFACE)
target_link_libraries(BrisolanWarnings INTERFACE juce::juce_recommended_warning_flags)
# GCC 12 reports the framework's ListenerList iterator (a local that unlinks itself before it goes out of
# scope) as a dangling pointer once inlined into our code, where the system-header rule no longer hides it.
target_compile_options(BrisolanWarnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
# In a unity batch every source is an included file, so GCC takes a test fixture with a member of an
# unnamed-namespace type for a header's class (-Wsubobject-linkage); in a source file that is normal.
if(BRISOLAN_UNITY_BUILD)
    target_compile_options(BrisolanWarnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()
if(BRISOLAN_WERROR)
    target_compile_options(BrisolanWarnings INTERFACE -Werror)
endif()

# The framework's module sources: one unity source per module (and per plug-in wrapper) at the top of
# each module folder.
file(GLOB BRISOLAN_FRAMEWORK_UNITS "${JUCE_MODULES_DIR}/*/*.cpp")
# The sanitizer build does not check the framework's own sources for undefined behaviour: some of its code
# (an empty block copied with a null pointer, the cursor image decoder) trips the checks on ordinary use, and
# those are not faults of this program. Nor, but for the modules that work on the audio buffers this program
# hands them (vector operations, FFTs), for memory errors: the rest (windows, graphics, files, devices)
# cost the tree's build most and find no fault of the program's own code, which keeps every check, as do
# the framework's inline code and templates it compiles. Objects with and without AddressSanitizer link
# and run together: GCC's standard library adds no container annotations unless asked.
# So the checks are options of each source the sanitizer tree compiles (brisolan_sanitize_sources), not
# of the whole tree: it has the release tree's build type and flags, and the framework's unchecked units
# compile there exactly as in the release tree, so the compiler cache gives them the release tree's objects.
set(BRISOLAN_FRAMEWORK_UNIT_OPTIONS -w)
set(BRISOLAN_FRAMEWORK_CHECKED_MODULES juce_audio_basics juce_dsp)
set(BRISOLAN_SANITIZER_OPTIONS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(BRISOLAN_ADDRESS_SANITIZER_OPTIONS -fsanitize=address -fno-omit-frame-pointer)

# The options a target compiles with, its own and those of the libraries it reaches, and those libraries
# (whose interface sources it compiles; a link-only entry is not followed).
function(brisolan_compile_closure target options_var libraries_var)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(pending ${target} LINK_LIBRARIES)
    set(libraries "")
    while(pending)
        list(POP_FRONT pending library)
        if(NOT TARGET "${library}")
            continue()
        endif()
        get_target_property(aliased "${library}" ALIASED_TARGET)
        if(aliased)
            set(library "${aliased}")
        endif()
        if(library IN_LIST libraries)
            continue()
        endif()
        list(APPEND libraries "${library}")
        get_target_property(more "${library}" INTERFACE_COMPILE_OPTIONS)
        if(more)
            list(APPEND options ${more})
        endif()
        get_target_property(more "${library}" INTERFACE_LINK_LIBRARIES)
        if(more)
            list(APPEND pending ${more})
        endif()
    endwhile()
    set(${options_var} "${options}" PARENT_SCOPE)
    set(${libraries_var} "${libraries}" PARENT_SCOPE)
endfunction()

# Once every target is defined: every source a target compiles as its own (the project's sources and
# batches, the generated ones, and the precompiled headers they use) gets the sanitizers in front of its
# own options, so an option of its own (the interface's -fno-sanitize=undefined) still counts. The
# checked modules' units get AddressSanitizer where a target compiles them; the framework's other units
# keep the release tree's options. What the sanitizers check compiles with light optimisation, as they
# advise, but where its target chose a level itself (the tests' -O0): at the release tree's -O2 the shared
# code took two fifths longer to build.
function(brisolan_sanitize_sources)
    set(folders "${CMAKE_SOURCE_DIR}")
    set(done "")
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
                continue()
            endif()
            brisolan_compile_closure(${target} options libraries)
            list(FILTER options INCLUDE REGEX "^-O")
            set(level -O1)
            if(options)
                set(level "")
            endif()
            get_target_property(sources ${target} SOURCES)
            get_target_property(source_dir ${target} SOURCE_DIR)
            get_target_property(binary_dir ${target} BINARY_DIR)
            get_target_property(pch ${target} PRECOMPILE_HEADERS)
            if(pch)
                list(APPEND sources "${binary_dir}/CMakeFiles/${target}.dir/cmake_pch.hxx.cxx")
            endif()
            foreach(source IN LISTS sources)
                if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(c|cc|cpp|cxx)$")
                    continue()
                endif()
                get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
                if(path IN_LIST BRISOLAN_FRAMEWORK_UNITS OR "${folder}|${path}" IN_LIST done)
                    continue()
                endif()
                list(APPEND done "${folder}|${path}")
                get_property(own SOURCE "${path}" TARGET_DIRECTORY ${target} PROPERTY COMPILE_OPTIONS)
                set_property(SOURCE "${path}" TARGET_DIRECTORY ${target}
                    PROPERTY COMPILE_OPTIONS ${BRISOLAN_SANITIZER_OPTIONS} ${level} ${own})
            endforeach()
            foreach(module IN LISTS BRISOLAN_FRAMEWORK_CHECKED_MODULES)
                if(NOT module IN_LIST libraries OR "${folder}|${module}" IN_LIST done)
                    continue()
                endif()
                list(APPEND done "${folder}|${module}")
                file(GLOB units "${JUCE_MODULES_DIR}/${module}/*.cpp")
                set_property(SOURCE ${units} TARGET_DIRECTORY ${target} PROPERTY COMPILE_OPTIONS
                    ${BRISOLAN_FRAMEWORK_UNIT_OPTIONS} ${BRISOLAN_ADDRESS_SANITIZER_OPTIONS} ${level})
            endforeach()
        endforeach()
    endwhile()
endfunction()
if(BRISOLAN_SANITIZE)
    cmake_language(DEFER CALL brisolan_sanitize_sources)
endif()

# Applies the rules above to one target of the project's own code. The framework's module sources that
# the target compiles (those of a module it links privately) build without warnings and stay out of the
# project's batches.
function(brisolan_own_code target)
    target_link_libraries(${target} PRIVATE BrisolanWarnings)
    target_include_directories(${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
    set_source_files_properties(${BRISOLAN_FRAMEWORK_UNITS} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${BRISOLAN_FRAMEWORK_UNIT_OPTIONS}" SKIP_PRECOMPILE_HEADERS ON)
    if(BRISOLAN_UNITY_BUILD)
        brisolan_unity_batches(${target})
    endif()
endfunction()

# A sanitizer tree without the interface's suites checks the interface's code (the sources under ui/, in
# batches or alone) for memory errors only: the undefined-behaviour checks nearly double its compile time,
# and no suite of that tree is about the interface. The release tree runs the interface's suites.
function(brisolan_interface_without_undefined_checks target)
    if(NOT BRISOLAN_SANITIZE OR BRISOLAN_SANITIZE_INTERFACE)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(binary_dir ${target} BINARY_DIR)
    foreach(source IN LISTS sources)
        get_filename_component(name "${source}" NAME)
        get_filename_component(folder "${source}" DIRECTORY)
        string(FIND "${source}" "${PROJECT_SOURCE_DIR}/ui/" in_interface)
        if(NOT name MATCHES "\\.cpp$")
            continue()
        endif()
        if(in_interface EQUAL 0 OR (folder STREQUAL "${binary_dir}/Unity/${target}" AND name MATCHES "^ui_"))
            set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=undefined)
        endif()
    endforeach()
endfunction()

# Batches hold files of one folder only (up to BRISOLAN_UNITY_BATCH_SIZE of them, in name order), so a
# clash can only come from a file of the same folder. A file that includes X11's headers compiles alone:
# their macros (Success, None, Bool, ...) would break the files after it. A batch includes its files by
# their path in the checkout, not by an absolute path, so the compiler cache serves every clone.
function(brisolan_unity_batches target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(kept "")
    set(keys "")
    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${target_dir}")
        string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" at)
        if(NOT path MATCHES "\\.cpp$" OR NOT EXISTS "${path}" OR NOT at EQUAL 0)
            list(APPEND kept "${source}")
            continue()
        endif()
        file(STRINGS "${path}" x11 REGEX "^#include <X11/" LIMIT_COUNT 1)
        if(x11)
            list(APPEND kept "${source}")
            continue()
        endif()
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        get_filename_component(folder "${relative}" DIRECTORY)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        if(NOT DEFINED files_in_${key})
            set(files_in_${key} 0)
        endif()
        math(EXPR batch "${files_in_${key}} / ${BRISOLAN_UNITY_BATCH_SIZE}")
        math(EXPR files_in_${key} "${files_in_${key}} + 1")
        if(NOT "${key}_${batch}" IN_LIST keys)
            list(APPEND keys "${key}_${batch}")
            set(text_${key}_${batch} "/* generated by cmake/BrisolanBuildFlags.cmake */\n")
        endif()
        string(APPEND text_${key}_${batch} "#include \"${relative}\"\n")
    endforeach()
    foreach(key IN LISTS keys)
        set(batch_file "${binary_dir}/Unity/${target}/${key}.cpp")
        set(old "")
        if(EXISTS "${batch_file}")
            file(READ "${batch_file}" old)
        endif()
        if(NOT old STREQUAL text_${key})
            file(WRITE "${batch_file}" "${text_${key}}")
        endif()
        list(APPEND kept "${batch_file}")
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES "${kept}")
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# Precompiles the framework headers (and any further headers given) for one target of the project's own
# code, or, with REUSE_FROM <target>, uses that target's (targets compiled with the same flags).
function(brisolan_precompile_headers target)
    if(NOT BRISOLAN_PRECOMPILED_HEADERS)
        return()
    endif()
    if(ARGV1 STREQUAL "REUSE_FROM")
        target_precompile_headers(${target} REUSE_FROM ${ARGV2})
        # A header precompiled for a library is position-independent code; an executable using it must be too.
        target_compile_options(${target} PRIVATE -fPIC)
    else()
        target_precompile_headers(${target} PRIVATE
            <juce_audio_utils/juce_audio_utils.h>
            <juce_dsp/juce_dsp.h>
            ${ARGN})
    endif()
endfunction()

# The audio path (every source under processor/) carries the compiler's intermediate code beside its
# machine code, and what plays or measures audio (the plug-in formats, the render and benchmark tools)
# links it with link-time optimisation: a block runs through some forty small functions in a dozen files,
# and only a view of all of them lets the compiler inline those called from one place, which takes about a
# tenth off a small block. Everything else links the machine code as compiled (the tests, whose links
# stay quick); the two give the same samples. Sanitizer trees leave it out.
option(BRISOLAN_AUDIO_PATH_LTO "Link the audio path of the plug-in and the audio tools with link-time optimisation" ON)

function(brisolan_audio_path_lto_enabled result)
    if(BRISOLAN_AUDIO_PATH_LTO AND NOT BRISOLAN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The shared-code target's audio-path sources (in unity batches or alone) compile to both forms.
function(brisolan_audio_path_objects target)
    brisolan_audio_path_lto_enabled(enabled)
    if(NOT enabled)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(binary_dir ${target} BINARY_DIR)
    foreach(source IN LISTS sources)
        string(FIND "${source}" "${PROJECT_SOURCE_DIR}/processor/" in_processor)
        if(in_processor EQUAL 0 OR "${source}" MATCHES "^${binary_dir}/Unity/${target}/processor(_[a-z]+)*_[0-9]+\\.cpp$")
            set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -flto=auto -ffat-lto-objects)
        endif()
    endforeach()
endfunction()

# One executable or plug-in links the audio path optimised as a whole.
function(brisolan_link_audio_path target)
    brisolan_audio_path_lto_enabled(enabled)
    if(enabled)
        target_link_options(${target} PRIVATE -flto=auto)
    endif()
endfunction()
