# The project's own sources: every .cpp under the source folders. Adding a file needs no edit here.
# A folder of this list that does not exist yet (an area still to be built) is skipped; once it exists,
# the next build's glob check picks it up.
set(BRISOLAN_SOURCE_DIRS processor platform ui presets standalone account update)

set(BRISOLAN_SOURCES)
foreach(dir IN LISTS BRISOLAN_SOURCE_DIRS)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS
        "${CMAKE_SOURCE_DIR}/${dir}/*.cpp"
        "${CMAKE_SOURCE_DIR}/${dir}/*.h")
    list(APPEND BRISOLAN_SOURCES ${dir_sources})
endforeach()

# The now-playing bridge is a program of its own (cmake/BrisolanMediaBridge.cmake), not part of the library.
list(FILTER BRISOLAN_SOURCES EXCLUDE REGEX "/platform/linux/bridge/")
