# The plug-in and its shared code. The shared-code target `BrisolanLimiter` is the static library that
# holds the framework modules and every project source; the format targets and the tests all link it,
# so the tests exercise exactly the code the plug-in runs.
set(BRISOLAN_FORMATS Standalone VST3 LV2)

set(BRISOLAN_LV2_URI "https://brisolan.audio/plugins/brisolan-limiter")

juce_add_plugin(BrisolanLimiter
    COMPANY_NAME "Brisolan"
    COMPANY_WEBSITE "https://brisolan.audio"
    # An address, not a bare mailbox: the LV2 description writes it as the maintainer's mailbox IRI.
    COMPANY_EMAIL "mailto:support@brisolan.audio"
    PRODUCT_NAME "Brisolan Limiter"
    BUNDLE_ID "audio.brisolan.limiter"
    PLUGIN_MANUFACTURER_CODE Brsl
    PLUGIN_CODE BrLm
    DESCRIPTION "Mastering limiter and loudness processor"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE
    NEEDS_WEB_BROWSER TRUE
    NEEDS_CURL TRUE
    VST3_CATEGORIES Fx Dynamics Mastering
    LV2URI "${BRISOLAN_LV2_URI}"
    FORMATS ${BRISOLAN_FORMATS})

# A host may unload the plug-in's library when it closes a project. The compiler's unique symbols (the
# standard library's inline statics) would pin the library in memory for ever, so a host's unload and a
# fresh load would not be what they say; every object of the library is built without them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(BrisolanLimiter PRIVATE -fno-gnu-unique)
    foreach(format IN LISTS BRISOLAN_FORMATS)
        target_compile_options(BrisolanLimiter_${format} PRIVATE -fno-gnu-unique)
    endforeach()
endif()

target_sources(BrisolanLimiter PRIVATE ${BRISOLAN_SOURCES})
brisolan_own_code(BrisolanLimiter)
brisolan_interface_without_undefined_checks(BrisolanLimiter)
brisolan_audio_path_objects(BrisolanLimiter)
foreach(format IN LISTS BRISOLAN_FORMATS)
    brisolan_link_audio_path(BrisolanLimiter_${format})
endforeach()
brisolan_precompile_headers(BrisolanLimiter)

target_include_directories(BrisolanLimiter PUBLIC "${CMAKE_SOURCE_DIR}")

target_compile_definitions(BrisolanLimiter
    PUBLIC
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=1
        JUCE_USE_CURL=1
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
        JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1
        "JucePlugin_LV2URI=\"${BRISOLAN_LV2_URI}\""
        BRISOLAN_VERSION_STRING="${PROJECT_VERSION}")

pkg_check_modules(QRCODEGEN REQUIRED IMPORTED_TARGET qrcodegencpp)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
find_package(nlohmann_json 3.10 CONFIG REQUIRED)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
# Full Unicode case mapping for the interface's upper-case titles, independent of the process locale.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
# XML from outside the process is parsed by a reader that keeps its own stack (platform/text/BoundedXml).
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
# Pictures from outside the process are decoded with the libraries' own error handling.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

# Optimisation and debug information come from the build type alone (the framework's recommended config
# flags would force -O0 -g onto a sanitizer tree's own settings).
target_link_libraries(BrisolanLimiter
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_dsp
        juce::juce_gui_extra
        juce::juce_cryptography
        nlohmann_json::nlohmann_json
    PUBLIC
        PkgConfig::LIBCURL
        PkgConfig::AUDIO_CODECS
        PkgConfig::QRCODEGEN
        PkgConfig::ALSA
        PkgConfig::ICU
        PkgConfig::EXPAT
        PNG::PNG
        JPEG::JPEG)

# Resources embedded in both deliverables (locale tables, artwork); each file under resources/ becomes
# one BinaryData entry.
file(GLOB_RECURSE BRISOLAN_RESOURCE_FILES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/resources/*.json"
    "${CMAKE_SOURCE_DIR}/resources/*.png"
    "${CMAKE_SOURCE_DIR}/resources/*.svg"
    "${CMAKE_SOURCE_DIR}/resources/*.html")
# The manual pages share one head (style sheet, page start, title): each page is a template whose
# @BRISOLAN_MANUAL_HEAD@ line takes resources/manual/ManualPageHead.html.in, and the filled-in page is
# embedded under the page's own file name.
set(BRISOLAN_MANUAL_HEAD_FILE "${CMAKE_SOURCE_DIR}/resources/manual/ManualPageHead.html.in")
file(READ "${BRISOLAN_MANUAL_HEAD_FILE}" BRISOLAN_MANUAL_HEAD)
string(REGEX REPLACE "\n$" "" BRISOLAN_MANUAL_HEAD "${BRISOLAN_MANUAL_HEAD}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BRISOLAN_MANUAL_HEAD_FILE}")
foreach(page IN LISTS BRISOLAN_RESOURCE_FILES)
    if(page MATCHES "/resources/manual/[^/]+\\.html$")
        get_filename_component(page_name "${page}" NAME)
        configure_file("${page}" "${CMAKE_BINARY_DIR}/manual/${page_name}" @ONLY)
        list(REMOVE_ITEM BRISOLAN_RESOURCE_FILES "${page}")
        list(APPEND BRISOLAN_RESOURCE_FILES "${CMAKE_BINARY_DIR}/manual/${page_name}")
    endif()
endforeach()
if(BRISOLAN_RESOURCE_FILES)
    juce_add_binary_data(BrisolanResources NAMESPACE BrisolanBinaryData SOURCES ${BRISOLAN_RESOURCE_FILES})
    set_target_properties(BrisolanResources PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
    target_link_libraries(BrisolanLimiter PUBLIC BrisolanResources)
endif()

# Consumers of the shared code (tests, tools) see the module headers with the same definitions the
# shared code was compiled with, and link its objects.
add_library(BrisolanCore INTERFACE)
target_include_directories(BrisolanCore INTERFACE $<TARGET_PROPERTY:BrisolanLimiter,INCLUDE_DIRECTORIES>)
target_compile_definitions(BrisolanCore INTERFACE $<TARGET_PROPERTY:BrisolanLimiter,COMPILE_DEFINITIONS>)
target_link_libraries(BrisolanCore INTERFACE BrisolanLimiter)
