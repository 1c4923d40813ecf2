# The warnings a project target is built with; with ZARVO_WERROR (CI) any
# warning fails the build.
function(zarvo_warnings name)
  target_compile_options(${name} PRIVATE ${ARGN} $<$<BOOL:${ZARVO_WERROR}>:-Werror>)
endfunction()

# One static library per folder; sources are picked up by glob so adding a
# module never needs a CMake edit. LINKS are the library's own business;
# PUBLIC_LINKS are only those its headers include, which its users get too,
# so a layer cannot reach what a lower layer uses inside.
function(zarvo_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;PUBLIC_LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_src)
    add_library(${name} STATIC ${_src} ${_hdr})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_LINKS})
    zarvo_warnings(${name} -Wall -Wextra)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LINKS} ${ARG_LINKS})
  endif()
endfunction()

# Adds the sources of a sub-folder (such as soap/) to an existing library.
function(zarvo_library_sources name subdir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.h)
  target_sources(${name} PRIVATE ${_src})
endfunction()

# One test program per folder, each test registered with CTest separately.
# UI: the program runs under a QApplication and may use widgets; otherwise
# under a QCoreApplication, with no widget header within reach.
function(zarvo_tests name)
  cmake_parse_arguments(ARG "UI" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  if(ARG_UI)
    target_link_libraries(${name} PRIVATE zarvo_test_support_ui ${ARG_LINKS})
  else()
    target_link_libraries(${name} PRIVATE zarvo_test_support_core ${ARG_LINKS})
  endif()
  zarvo_warnings(${name} -Wall)
  math(EXPR _descubrir "60 * ${ZARVO_ESCALA_TIEMPO_PRUEBAS}")
  math(EXPR _limite "120 * ${ZARVO_ESCALA_TIEMPO_PRUEBAS}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${_descubrir}
                       PROPERTIES TIMEOUT ${_limite} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# One benchmark program per source file; not part of CTest.
function(zarvo_benchmarks)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_f ${_src})
    get_filename_component(_n ${_f} NAME_WE)
    add_executable(${_n} ${_f})
    target_link_libraries(${_n} PRIVATE benchmark::benchmark ${ARG_LINKS})
    zarvo_warnings(${_n} -Wall)
  endforeach()
endfunction()
