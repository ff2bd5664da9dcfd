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
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${LUMO_BIN_DIR}
        PROPERTIES TIMEOUT 120)
endfunction()
