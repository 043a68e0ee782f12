# The framework with plug-in hosting on, for the programs that load the built bundles from outside (the
# test host tools/vst3host, deliverable_tests): compiled once, in one library both link, and not at all
# into the shared code. Only test programs use it: unoptimised, it builds in a fraction of the time.
add_library(BrisolanHostingFramework STATIC)
target_link_libraries(BrisolanHostingFramework PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS juce::juce_audio_processors)
# deliverable_tests, built in the release tree only, uses the audio utilities too; a sanitizer tree's
# test host does without them.
if(NOT BRISOLAN_SANITIZE)
    target_link_libraries(BrisolanHostingFramework PRIVATE juce::juce_audio_utils)
endif()
target_compile_definitions(BrisolanHostingFramework PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0)
# The framework's rules for its units; it has no sources of the project's own to batch.
function(brisolan_hosting_framework_rules)
    set(BRISOLAN_UNITY_BUILD OFF)
    brisolan_own_code(BrisolanHostingFramework)
endfunction()
brisolan_hosting_framework_rules()
target_compile_options(BrisolanHostingFramework PRIVATE -O0)

# Its consumers see the module headers with the definitions it was compiled with, and link its objects.
add_library(BrisolanHosting INTERFACE)
target_include_directories(BrisolanHosting INTERFACE $<TARGET_PROPERTY:BrisolanHostingFramework,INCLUDE_DIRECTORIES>)
target_compile_definitions(BrisolanHosting INTERFACE $<TARGET_PROPERTY:BrisolanHostingFramework,COMPILE_DEFINITIONS>)
target_link_libraries(BrisolanHosting INTERFACE BrisolanHostingFramework)
