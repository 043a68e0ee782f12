# The now-playing bridge: a helper program of its own (no framework, no interpreter) that the program
# starts and reads. It is copied into each deliverable's own folder, where the program looks for it:
# "MediaBridge" beside the standalone executable and inside the LV2 bundle, and
# "Contents/Resources/MediaBridge" inside the VST3 bundle.
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)

file(GLOB BRISOLAN_MEDIA_BRIDGE_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/platform/linux/bridge/*.cpp")
add_executable(ixen_media_bridge ${BRISOLAN_MEDIA_BRIDGE_SOURCES})
target_link_libraries(ixen_media_bridge PRIVATE PkgConfig::DBUS BrisolanWarnings)
set_target_properties(ixen_media_bridge PROPERTIES
    OUTPUT_NAME ixen-media-bridge
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/MediaBridge")

# Whatever builds the shared code builds the helper too, so the tests always find a current one.
add_dependencies(BrisolanLimiter ixen_media_bridge)

function(brisolan_bundle_media_bridge target folder)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:ixen_media_bridge>" "${folder}/"
        # The program runs the helper only when nobody but its owner can change it or its folder.
        COMMAND chmod 0755 "${folder}" "${folder}/$<TARGET_FILE_NAME:ixen_media_bridge>"
        VERBATIM)
    add_dependencies(${target} ixen_media_bridge)
endfunction()

if(TARGET BrisolanLimiter_Standalone)
    brisolan_bundle_media_bridge(BrisolanLimiter_Standalone "$<TARGET_FILE_DIR:BrisolanLimiter_Standalone>/MediaBridge")
endif()
if(TARGET BrisolanLimiter_VST3)
    brisolan_bundle_media_bridge(BrisolanLimiter_VST3 "$<TARGET_FILE_DIR:BrisolanLimiter_VST3>/../Resources/MediaBridge")
endif()
if(TARGET BrisolanLimiter_LV2)
    brisolan_bundle_media_bridge(BrisolanLimiter_LV2 "$<TARGET_FILE_DIR:BrisolanLimiter_LV2>/MediaBridge")
endif()
