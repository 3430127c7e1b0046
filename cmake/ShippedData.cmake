# The program folder's shipped data lives in data/; the build gets its own copy so that
# a build tree works as a portable installation and the tests find real templates.
set(BRINDLE_BUILD_DATA_DIR "${CMAKE_BINARY_DIR}/data")
set(BRINDLE_JQUERY_VERSION "2.1.1")
set(BRINDLE_JQUERY_CACHE "${CMAKE_SOURCE_DIR}/third_party/jquery-${BRINDLE_JQUERY_VERSION}.js")

# jQuery is a third-party file: it is fetched from the npm registry at set-up time and
# never committed.
if(NOT EXISTS "${BRINDLE_JQUERY_CACHE}")
    find_program(NPM_EXECUTABLE npm)
    if(NPM_EXECUTABLE)
        set(_pack_dir "${CMAKE_BINARY_DIR}/jquery-pack")
        file(MAKE_DIRECTORY "${_pack_dir}")
        execute_process(COMMAND "${NPM_EXECUTABLE}" pack "jquery@${BRINDLE_JQUERY_VERSION}" --silent
                        WORKING_DIRECTORY "${_pack_dir}" RESULT_VARIABLE _npm_rc OUTPUT_QUIET ERROR_QUIET)
        if(_npm_rc EQUAL 0)
            file(MAKE_DIRECTORY "${CMAKE_SOURCE_DIR}/third_party")
            file(ARCHIVE_EXTRACT INPUT "${_pack_dir}/jquery-${BRINDLE_JQUERY_VERSION}.tgz" DESTINATION "${_pack_dir}")
            file(COPY_FILE "${_pack_dir}/package/dist/jquery.js" "${BRINDLE_JQUERY_CACHE}")
        endif()
    endif()
endif()
if(NOT EXISTS "${BRINDLE_JQUERY_CACHE}")
    message(WARNING "jQuery ${BRINDLE_JQUERY_VERSION} could not be fetched from the npm registry; "
                    "the responsive-tabs templates will lack it")
endif()

file(GLOB_RECURSE BRINDLE_DATA_FILES CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/data" "${CMAKE_SOURCE_DIR}/data/*")
set(BRINDLE_DATA_OUTPUTS "")
foreach(_f IN LISTS BRINDLE_DATA_FILES)
    add_custom_command(OUTPUT "${BRINDLE_BUILD_DATA_DIR}/${_f}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/data/${_f}" "${BRINDLE_BUILD_DATA_DIR}/${_f}"
        DEPENDS "${CMAKE_SOURCE_DIR}/data/${_f}")
    list(APPEND BRINDLE_DATA_OUTPUTS "${BRINDLE_BUILD_DATA_DIR}/${_f}")
endforeach()
if(EXISTS "${BRINDLE_JQUERY_CACHE}")
    foreach(_t brindle brindle_tabsrd)
        set(_out "${BRINDLE_BUILD_DATA_DIR}/Templates/${_t}/js/jquery-${BRINDLE_JQUERY_VERSION}.js")
        add_custom_command(OUTPUT "${_out}"
            COMMAND ${CMAKE_COMMAND} -E copy "${BRINDLE_JQUERY_CACHE}" "${_out}"
            DEPENDS "${BRINDLE_JQUERY_CACHE}")
        list(APPEND BRINDLE_DATA_OUTPUTS "${_out}")
    endforeach()
endif()
add_custom_target(brindle_data ALL DEPENDS ${BRINDLE_DATA_OUTPUTS})
