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

# Test code runs once a suite: compiled without optimisation it builds in a
# third of the time, and without the undefined-behaviour checks in about a
# sixth less again.  The code under test keeps the build's own flags, the
# checks with them.
set(LUMO_TEST_CODE_OPTIONS "$<$<COMPILE_LANGUAGE:C,CXX>:-O0;-fno-sanitize=undefined>")
# Unoptimised, a test batch spends its time parsing the headers its files
# share (the program's own and the precompiled ones), so test code compiles
# in larger batches than the program's: two of app_tests' batches of eight
# took 43 s of CPU, the same sixteen files in one batch 29.  Batches of 32
# against 16, every test object of the x86_64 build compiled side by side
# on two cores each: 392 job-seconds against 434.
set(LUMO_TEST_UNITY_BATCH 32 CACHE STRING "Source files per unity batch of test code")
function(lumo_test_code target)
    target_compile_options(${target} PRIVATE "${LUMO_TEST_CODE_OPTIONS}")
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${LUMO_TEST_UNITY_BATCH})
endfunction()

# A GoogleTest program run under Wine.  Each test case becomes one CTest
# test, found when CTest runs (the build itself never starts Wine).  ALONE
# names, in GoogleTest's filter syntax, cases that need a process of their
# own in the suite run (see lumo_discover_tests).
function(lumo_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ALONE" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} lumo_test_main)
    lumo_test_code(${name})
    if(NOT LUMO_TESTS)
        return()
    endif()
    lumo_discover_tests(${name} ALONE ${ARG_ALONE} PROPERTIES TIMEOUT 120)
endfunction()

# A folder's Win32 probes of the real-program screen tests as one program
# (testsupport/ProbeMain.h): its first argument names the probe to run, so
# the folder links one probe program, not one each.
function(lumo_probes name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE lumo_probe_main lumo_test_main)
    lumo_test_code(${name})
endfunction()

# Cases that start a real program (suites named "...Run") and unit cases
# that move the display's one pointer (suites named "...Pointer") each run
# in a process of their own; every other case shares its program's one run.
set(LUMO_ALONE_CASES "*Run.*" "*Pointer.*")

# Registers the cases of a GoogleTest program with CTest, one test per case,
# each in a fresh process: what `ctest -R` runs.  The suite runner
# (tools/suite.py) lists the tests with LUMO_SUITE_PROGRAMS set and then
# sees the program as one test, labelled "lumo-gtest" and "alone=FILTER",
# with the same PROPERTIES: it runs the program once for all its cases but
# those FILTER names, and those one by one.  Cases that move the display's
# one pointer (suites named "...PointerRun" or "...Pointer") run while no
# other test runs, under CTest as in the suite: a program that another test
# starts meanwhile may cover the point of a drop or move the pointer.
function(lumo_discover_tests target)
    cmake_parse_arguments(ARG "" "" "ALONE;PROPERTIES" ${ARGN})
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        WORKING_DIRECTORY ${LUMO_BIN_DIR}
        PROPERTIES ${ARG_PROPERTIES})
    get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
    list(POP_BACK includes discovered)
    set(alone ${LUMO_ALONE_CASES} ${ARG_ALONE})
    list(JOIN alone ":" alone)
    set(properties "")
    foreach(item ${ARG_PROPERTIES})
        string(APPEND properties " [==[${item}]==]")
    endforeach()
    set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_suite.cmake)
    file(GENERATE OUTPUT ${listing} CONTENT
"if(DEFINED ENV{LUMO_SUITE_PROGRAMS})
  add_test([==[${target}]==] [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==] [==[$<TARGET_FILE:${target}>]==])
  set_tests_properties([==[${target}]==] PROPERTIES WORKING_DIRECTORY [==[${LUMO_BIN_DIR}]==]
    LABELS [==[lumo-gtest;alone=${alone}]==]${properties})
else()
  include([==[${discovered}]==])
  foreach(lumo_case IN LISTS ${target}_TESTS)
    if(lumo_case MATCHES \"^[A-Za-z0-9_]*Pointer(Run)?\\\\.\")
      set_tests_properties(\"\${lumo_case}\" PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endif()
")
    list(APPEND includes ${listing})
    set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes})
endfunction()

# Sets OUT to the targets under DIR that only the tests use: the test
# programs and their helpers (made in or from a tests/ folder, or linking the
# tests' main), the tests' support library and the test plug-ins.
function(lumo_test_targets dir out)
    set(found "")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(links ${target} LINK_LIBRARIES)
        if(folder MATCHES "^(testsupport|plugins)(/|$)|(^|/)tests(/|$)" OR "${sources}" MATCHES "(^|;|/)tests/"
           OR "lumo_test_main" IN_LIST links)
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        lumo_test_targets(${subdir} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Without the tests (LUMO_TESTS=OFF), takes every target only the tests use
# out of the default build.  A test plug-in the program itself needs stays
# in, as a dependency of the program.
function(lumo_exclude_test_targets dir)
    lumo_test_targets(${dir} targets)
    set_target_properties(${targets} PROPERTIES EXCLUDE_FROM_ALL ON)
endfunction()

# Sets OUT to the targets made under DIR and its folders.
function(lumo_bench_targets dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        lumo_bench_targets(${subdir} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The Python interpreter the host tests and the link launcher run with: the
# interpreter itself, not a version manager's shim in front of it, which
# costs about a second of CPU at each start (some fifty host tests start
# one).  The shim runs once, here, and the folder keeps its answer: CMake's
# own search for Python ran it six times more, 5 of the 8.5 s of
# configuring the test build on two cores (13 of 22 on a loaded machine).
if(NOT EXISTS "${LUMO_PYTHON}")
    find_program(lumo_python3 NAMES python3 NO_CACHE)
    if(lumo_python3)
        execute_process(COMMAND ${lumo_python3} -c "import sys; print(sys.executable)"
            OUTPUT_VARIABLE lumo_python OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE lumo_python_failed)
        if(lumo_python_failed OR NOT EXISTS "${lumo_python}")
            set(lumo_python ${lumo_python3})
        endif()
        set(LUMO_PYTHON ${lumo_python} CACHE FILEPATH "Python interpreter of the host tests and the test programs' link launcher" FORCE)
    endif()
endif()
if(NOT EXISTS "${LUMO_PYTHON}")
    set(LUMO_PYTHON python3)
endif()

# Links the test programs with LLVM's linker, eight times as fast as GNU ld
# (see tools/link-lld.py); nothing shipped is linked this way.  Without
# ld.lld the tests link with GNU ld as before.
function(lumo_fast_test_links dir)
    find_program(LUMO_LLD ld.lld)
    if(NOT LUMO_LLD OR NOT EXISTS "${LUMO_PYTHON}")
        message(STATUS "Test programs link with GNU ld: no ld.lld or no python3")
        return()
    endif()
    set(python ${LUMO_PYTHON})
    lumo_test_targets(${dir} targets)
    # The benchmarks of a test build are compiled and linked to keep them
    # building, never run (tools/bench.sh runs those of the bench build,
    # linked with GNU ld as shipped): their links are the tests' kind.
    if(LUMO_BENCH)
        lumo_bench_targets(${PROJECT_SOURCE_DIR}/bench benches)
        list(APPEND targets ${benches})
    endif()
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK
                "${python} ${PROJECT_SOURCE_DIR}/tools/link-lld.py")
        endif()
    endforeach()
endfunction()

# Precompiled headers: the system header, the standard strings and vectors
# and, in a test program, GoogleTest are what nearly every file includes,
# and parsing them is most of a small compiler run.  They are precompiled
# twice for the whole build, once with the program's flags (lumo_pch_code)
# and once with the test code's (lumo_pch_tests, adding GoogleTest), and
# every target reuses the one that matches its flags, so even a one-batch
# test program skips them.  A target with compile options of its own cannot
# use them: it precompiles its own when it has at least
# LUMO_PCH_MIN_SOURCES compiler runs (C++ files, or unity batches of them),
# else parses the headers itself.  A file with compile options of its own
# parses its headers itself; a target whose system headers must come in
# another order (the sockets library includes winsock2.h before windows.h)
# sets LUMO_NO_PCH.
set(LUMO_PCH_MIN_SOURCES 4)
set(LUMO_PCH_CODE_HEADERS "<windows.h$<ANGLE-R>" "<string$<ANGLE-R>" "<vector$<ANGLE-R>")
set(LUMO_PCH_TEST_HEADERS ${LUMO_PCH_CODE_HEADERS} "<gtest/gtest.h$<ANGLE-R>")

function(lumo_pch_donor name headers)
    set(source ${CMAKE_BINARY_DIR}/lumo_pch_donor.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// Compiles the shared precompiled headers.\n")
    endif()
    add_library(${name} STATIC ${source})
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON UNITY_BUILD OFF)
    list(JOIN headers ";" joined)
    target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${joined}>")
endfunction()

function(lumo_precompile_headers dir)
    if(dir STREQUAL PROJECT_SOURCE_DIR)
        lumo_pch_donor(lumo_pch_code "${LUMO_PCH_CODE_HEADERS}")
        lumo_pch_donor(lumo_pch_tests "${LUMO_PCH_TEST_HEADERS}")
        target_link_libraries(lumo_pch_tests PRIVATE gtest)
        lumo_test_code(lumo_pch_tests)
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
           OR target MATCHES "^lumo_pch_(code|tests)$")
            continue()
        endif()
        get_target_property(noPch ${target} LUMO_NO_PCH)
        if(noPch)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        set(cSources ${sources})
        list(FILTER cSources INCLUDE REGEX "\\.c$")
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        if(NOT sources)
            continue()
        endif()
        lumo_target_pch(${target} "${sources}" "${cSources}")
        foreach(source ${sources})
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
            get_source_file_property(options ${source} DIRECTORY ${dir} COMPILE_OPTIONS)
            if(options)
                set_property(SOURCE ${source} DIRECTORY ${dir} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endforeach()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        if(NOT subdir MATCHES "/third_party/")
            lumo_precompile_headers(${subdir})
        endif()
    endforeach()
endfunction()

# Gives TARGET the shared precompiled header its flags match, or one of its
# own when it is large enough.  The shared ones are C++ only, so a target
# that also compiles C files (CSOURCES) keeps to its own.
function(lumo_target_pch target sources cSources)
    get_target_property(links ${target} LINK_LIBRARIES)
    # A target starts with the options of the build (its folder's); only
    # those it adds itself set it apart.
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_property(common DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
    if(options AND common)
        list(REMOVE_ITEM options ${common})
    endif()
    if(cSources)
        set(options "${options};c")
    endif()
    if(target STREQUAL "lumo_test_main" OR "lumo_test_main" IN_LIST links)
        if(options STREQUAL LUMO_TEST_CODE_OPTIONS)
            target_precompile_headers(${target} REUSE_FROM lumo_pch_tests)
            return()
        endif()
        set(headers ${LUMO_PCH_TEST_HEADERS})
    elseif(NOT options)
        target_precompile_headers(${target} REUSE_FROM lumo_pch_code)
        return()
    else()
        set(headers ${LUMO_PCH_CODE_HEADERS})
    endif()
    list(LENGTH sources count)
    # In a unity build the compiler runs once a batch.
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
    if(unity AND batch GREATER 0)
        math(EXPR count "(${count} + ${batch} - 1) / ${batch}")
    elseif(unity)
        set(count 1)
    endif()
    if(count LESS LUMO_PCH_MIN_SOURCES)
        return()
    endif()
    list(JOIN headers ";" joined)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${joined}>")
endfunction()

# The resource compiler writes no dependency list, so a build would keep a
# compiled resource script whose included scripts or headers changed (a
# test's script that includes a folder's dialogs, app/lumo.rc that includes
# every folder's).  Each .rc source depends on the files it includes by a
# quoted name, and on theirs.
function(lumo_rc_included file out)
    set(found "")
    set(pending ${file})
    while(pending)
        list(POP_FRONT pending current)
        get_filename_component(base ${current} DIRECTORY)
        file(STRINGS ${current} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
            get_filename_component(path ${name} ABSOLUTE BASE_DIR ${base})
            if(EXISTS ${path} AND NOT path IN_LIST found)
                list(APPEND found ${path})
                list(APPEND pending ${path})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(lumo_rc_dependencies dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(sources ${target} SOURCES)
        if(NOT sources)
            continue()
        endif()
        list(FILTER sources INCLUDE REGEX "\\.rc$")
        foreach(source ${sources})
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
            get_source_file_property(known ${source} DIRECTORY ${dir} OBJECT_DEPENDS)
            if(known OR NOT EXISTS ${source})
                continue()
            endif()
            lumo_rc_included(${source} included)
            if(included)
                set_property(SOURCE ${source} DIRECTORY ${dir} PROPERTY OBJECT_DEPENDS ${included})
            endif()
        endforeach()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        if(NOT subdir MATCHES "/third_party/")
            lumo_rc_dependencies(${subdir})
        endif()
    endforeach()
endfunction()
