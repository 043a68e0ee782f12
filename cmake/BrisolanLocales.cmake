# The interface texts: resources/locale/strings.tsv is the one master sheet. At build time
# scripts/generate_locales.py turns it into the seven keyed JSON tables (embedded as C++ data) and
# the per-language text and tooltip tables; nothing it writes is kept in the source tree.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(BRISOLAN_LOCALE_SHEET "${CMAKE_SOURCE_DIR}/resources/locale/strings.tsv")
set(BRISOLAN_LOCALE_GENERATOR "${CMAKE_SOURCE_DIR}/scripts/generate_locales.py")
set(BRISOLAN_LOCALE_OUT "${CMAKE_BINARY_DIR}/generated/localetables")

set(BRISOLAN_LOCALE_SOURCES
    "${BRISOLAN_LOCALE_OUT}/LocaleJsonData.cpp"
    "${BRISOLAN_LOCALE_OUT}/LocaleStringTables.cpp"
    "${BRISOLAN_LOCALE_OUT}/LocaleStringTables.h"
    "${BRISOLAN_LOCALE_OUT}/LocaleTableIndex.h")
set(BRISOLAN_LOCALE_JSON)
foreach(code en ru jp pt de es fr)
    list(APPEND BRISOLAN_LOCALE_JSON "${BRISOLAN_LOCALE_OUT}/locales/${code}.json")
endforeach()

add_custom_command(
    OUTPUT ${BRISOLAN_LOCALE_SOURCES} ${BRISOLAN_LOCALE_JSON}
    COMMAND Python3::Interpreter "${BRISOLAN_LOCALE_GENERATOR}"
            --sheet "${BRISOLAN_LOCALE_SHEET}" --out "${BRISOLAN_LOCALE_OUT}"
    DEPENDS "${BRISOLAN_LOCALE_SHEET}" "${BRISOLAN_LOCALE_GENERATOR}"
    COMMENT "Generating the locale tables"
    VERBATIM)

add_custom_target(BrisolanLocaleTables DEPENDS ${BRISOLAN_LOCALE_SOURCES} ${BRISOLAN_LOCALE_JSON})

target_sources(BrisolanLimiter PRIVATE ${BRISOLAN_LOCALE_SOURCES})
target_include_directories(BrisolanLimiter PUBLIC "${CMAKE_BINARY_DIR}/generated")
add_dependencies(BrisolanLimiter BrisolanLocaleTables)
