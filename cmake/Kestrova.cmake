# Helpers shared by every folder of the tree.
#
# Layout of a library folder (framework subsystem, host, add-on):
#   <folder>/*.cpp, *.h      the library itself (sources and headers side by side)
#   <folder>/tests/*.cpp     its GoogleTest tests, one executable per folder
# Sources are found by glob so that adding a file needs no CMake edit.

function(kestrova_add_optional_subdirectory dir)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${dir})
    endif()
endfunction()

function(kestrova_glob_sources out dir)
    file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# kestrova_framework_library(<subsystem> [DEPENDS <targets>...] [SUBDIRS <dirs>...])
# Makes the static library kestrova_<subsystem> from the .cpp files of the current folder
# (and of SUBDIRS). Includes are relative to framework/: #include "geometry/CadPoint.h".
function(kestrova_framework_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;SUBDIRS" ${ARGN})
    kestrova_glob_sources(_srcs ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(sub IN LISTS ARG_SUBDIRS)
        kestrova_glob_sources(_sub ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
        list(APPEND _srcs ${_sub})
    endforeach()
    if(_srcs)
        add_library(kestrova_${name} STATIC ${_srcs})
        target_include_directories(kestrova_${name} PUBLIC ${KESTROVA_FRAMEWORK_ROOT})
        target_link_libraries(kestrova_${name} PUBLIC ${ARG_DEPENDS})
    else()
        add_library(kestrova_${name} INTERFACE)
        target_include_directories(kestrova_${name} INTERFACE ${KESTROVA_FRAMEWORK_ROOT})
        target_link_libraries(kestrova_${name} INTERFACE ${ARG_DEPENDS})
    endif()
    add_library(kestrova::${name} ALIAS kestrova_${name})
endfunction()

set(_kestrova_cmake_dir ${CMAKE_CURRENT_LIST_DIR})

# kestrova_add_tests(<name> [LIBS <targets>...] [DIR <dir>])
# One GoogleTest executable from <dir>/*.cpp (default: tests/ of the current folder), run by CTest. Its main
# (TestMain.cpp) gives every test fresh per-user and common data folders of its own.
function(kestrova_add_tests name)
    if(NOT KESTROVA_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    endif()
    kestrova_glob_sources(_srcs ${ARG_DIR})
    if(NOT _srcs)
        return()
    endif()
    if(NOT TARGET kestrova_test_main)
        add_library(kestrova_test_main STATIC ${_kestrova_cmake_dir}/TestMain.cpp)
        target_link_libraries(kestrova_test_main PUBLIC GTest::gtest)
    endif()
    add_executable(${name} ${_srcs})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest kestrova_test_main GTest::gmock Threads::Threads)
    target_compile_definitions(${name} PRIVATE KESTROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                              KESTROVA_ADDON_DIR="${KESTROVA_ADDON_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    get_property(_deferred DIRECTORY PROPERTY _kestrova_fresh_deferred)
    if(NOT _deferred)
        set_property(DIRECTORY PROPERTY _kestrova_fresh_deferred ON)
        cmake_language(DEFER CALL _kestrova_fresh_data_folders)
    endif()
endfunction()

# _kestrova_fresh_data_folders()
# Gives every test that add_test made in the current folder its own per-user and common data folders
# ($XDG_DATA_HOME, $XDG_DATA_DIRS) under test-folders/ of the build tree, which the setup test
# test-folders.fresh empties before the tests of a run start. kestrova_add_tests calls it at the end of
# its folder, so the runner's tests beside a test program get their folders too. The update add-on's
# versions document is looked for on a closed loopback port, so no test reaches the network.
function(_kestrova_fresh_data_folders)
    set(_root ${CMAKE_BINARY_DIR}/test-folders)
    get_property(_fresh GLOBAL PROPERTY _kestrova_fresh_test)
    if(NOT _fresh)
        set_property(GLOBAL PROPERTY _kestrova_fresh_test ON)
        add_test(NAME test-folders.fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${_root})
        set_tests_properties(test-folders.fresh PROPERTIES FIXTURES_SETUP fresh_data_folders)
    endif()
    get_property(_tests DIRECTORY PROPERTY TESTS)
    foreach(t IN LISTS _tests)
        if(NOT t STREQUAL "test-folders.fresh")
            set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT XDG_DATA_HOME=${_root}/${t}/data
                                                                XDG_DATA_DIRS=${_root}/${t}/common
                                                                KESTROVA_UPDATE_VERSIONS_URL=http://127.0.0.1:9/versions.xml)
            set_property(TEST ${t} APPEND PROPERTY FIXTURES_REQUIRED fresh_data_folders)
        endif()
    endforeach()
endfunction()

# kestrova_add_benchmark(<name> <sources>... LIBS <targets>...)
function(kestrova_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# The framework's shared string lists (32700 and the ones after it): one source, compiled into every add-on.
set(KESTROVA_FRAMEWORK_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../framework/Src/Environment/Entry/Framework.resources)

# kestrova_add_resources(<target> [RESOURCES <files>...])
# Compiles the framework's shared resources and the given resource text files (host/rc/ResourceCompiler.cpp
# describes the format) into one table, the target's resource module (kestrova::addonResourceModule).
function(kestrova_add_resources target)
    cmake_parse_arguments(ARG "" "" "RESOURCES" ${ARGN})
    set(_res ${KESTROVA_FRAMEWORK_RESOURCES})
    set(_data)
    foreach(f IN LISTS ARG_RESOURCES)
        get_filename_component(_abs ${f} ABSOLUTE)
        list(APPEND _res ${_abs})
        # The files its DATA lines embed (paths beside the resource file) are inputs too, and a new DATA
        # line configures again.
        get_filename_component(_dir ${_abs} DIRECTORY)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_abs})
        file(STRINGS ${_abs} _lines REGEX "^DATA [A-Za-z0-9]+ [0-9]+ \"[^\"]+\"")
        foreach(_line IN LISTS _lines)
            string(REGEX REPLACE "^DATA [A-Za-z0-9]+ [0-9]+ \"([^\"]+)\".*" "\\1" _path "${_line}")
            list(APPEND _data ${_dir}/${_path})
        endforeach()
    endforeach()
    set(_gen ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(OUTPUT ${_gen}
        COMMAND kestrova-rc ${_gen} ${_res}
        DEPENDS kestrova-rc ${_res} ${_data}
        COMMENT "Compiling the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${_gen})
    target_link_libraries(${target} PRIVATE hostapi)
endfunction()

# kestrova_addon(<name> [SOURCES <files>...] [RESOURCES <files>...] [LIBS <targets>...] [OUTPUT_DIRECTORY <dir>])
# One add-on: a shared library <name>.so in ${KESTROVA_ADDON_DIR} (or OUTPUT_DIRECTORY) with the framework's
# entry layer, hidden symbols, and only the two entry exports visible. Sources default to the folder's
# .cpp files, resources to its .resources files. With VERSION <number> (two decimals, "3.01"), the add-on's
# code and its LIBS see KESTROVA_ADDON_VERSION as that number, and its version text <name>.so.version lies
# beside the library: one line of the product name, a tab and the number. The product name is the first item
# of its STRS 32527, or with PRODUCT_NAME <list> <item> that item (from 1) of that string list.
function(kestrova_addon name)
    cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY;VERSION" "SOURCES;RESOURCES;LIBS;PRODUCT_NAME" ${ARGN})
    if(NOT ARG_SOURCES)
        kestrova_glob_sources(ARG_SOURCES ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(NOT ARG_RESOURCES)
        file(GLOB ARG_RESOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.resources)
    endif()
    if(NOT ARG_OUTPUT_DIRECTORY)
        set(ARG_OUTPUT_DIRECTORY ${KESTROVA_ADDON_DIR})
    endif()
    add_library(${name} SHARED ${ARG_SOURCES})
    kestrova_add_resources(${name} RESOURCES ${ARG_RESOURCES})
    # The entry layer whole (its exports are referenced by nobody inside the add-on), then what it
    # stands on, which also brings the framework's include paths.
    get_target_property(_entry_deps kestrova_entry INTERFACE_LINK_LIBRARIES)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kestrova_entry>" ${_entry_deps} ${ARG_LIBS})
    set(_exports ${CMAKE_CURRENT_BINARY_DIR}/${name}_exports.map)
    file(WRITE ${_exports} "{ global: GetExportedFuncAddrs; SetImportedFuncAddrs; local: *; };\n")
    target_link_options(${name} PRIVATE -Wl,--version-script=${_exports} -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LINK_DEPENDS ${_exports})
    if(ARG_VERSION)
        set(_list 32527)
        set(_item 1)
        if(ARG_PRODUCT_NAME)
            list(GET ARG_PRODUCT_NAME 0 _list)
            list(GET ARG_PRODUCT_NAME 1 _item)
        endif()
        set(_product "")
        foreach(_res ${ARG_RESOURCES})
            file(READ ${_res} _text)
            if(_text MATCHES "STRS ${_list} {([^}]*)}")
                string(REGEX MATCHALL "\"[^\"]*\"" _items "${CMAKE_MATCH_1}")
                list(LENGTH _items _count)
                if(_item GREATER 0 AND NOT _item GREATER _count)
                    math(EXPR _index "${_item} - 1")
                    list(GET _items ${_index} _product)
                    string(REGEX REPLACE "^\"(.*)\"$" "\\1" _product "${_product}")
                endif()
            endif()
        endforeach()
        if(NOT _product)
            message(FATAL_ERROR "${name}: no product name in item ${_item} of STRS ${_list} of its resources")
        endif()
        file(WRITE ${ARG_OUTPUT_DIRECTORY}/${name}.so.version "${_product}\t${ARG_VERSION}\n")
        target_compile_definitions(${name} PRIVATE KESTROVA_ADDON_VERSION=${ARG_VERSION})
        # For targets that compile the add-on object's sources themselves (fuzz targets).
        set_property(GLOBAL PROPERTY KESTROVA_ADDON_VERSION_${name} ${ARG_VERSION})
        foreach(_lib ${ARG_LIBS})
            target_compile_definitions(${_lib} PUBLIC KESTROVA_ADDON_VERSION=${ARG_VERSION})
        endforeach()
    endif()
endfunction()
