include(GoogleTest)

# A static library for one folder of the program.  Headers at the folder's
# root are public and are included by their folder (<scene/Scene.h>): the
# repository root is the include root, as platform/ is for the stand-ins.
# A folder without sources yet is an interface library.
function(lumo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# A GoogleTest program run under Wine.  Each test case becomes one CTest
# test, found when CTest runs (the build itself never starts Wine).
function(lumo_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} lumo_test_main)
    if(NOT LUMO_TESTS)
        return()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${LUMO_BIN_DIR}
        PROPERTIES TIMEOUT 120)
endfunction()

# Without the tests (LUMO_TESTS=OFF), takes out of the default build every
# target under DIR that only the tests use: the test programs and their
# helpers (made in or from a tests/ folder, or linking the tests' main), the
# tests' support library and the test plug-ins.  A test plug-in the program
# itself needs stays in, as a dependency of the program.
function(lumo_exclude_test_targets dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(links ${target} LINK_LIBRARIES)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
        if(folder MATCHES "^(testsupport|plugins)(/|$)|(^|/)tests(/|$)" OR "${sources}" MATCHES "(^|;|/)tests/"
           OR "lumo_test_main" IN_LIST links)
            set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        lumo_exclude_test_targets(${subdir})
    endforeach()
endfunction()
