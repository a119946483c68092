# Scripted stand-ins for the companion libraries, in variants that differ in what they
# export. Each variant lives in a directory of its own under build/standins; a test
# executable placed in that directory loads them by their Windows names, because the
# loader looks in the program's directory first. The real companions in build/lib are
# never shadowed.
set(NV_STANDIN_DIR ${CMAKE_BINARY_DIR}/standins)

if(NOT TARGET nvstandinscript)
  add_library(nvstandinscript SHARED ${CMAKE_CURRENT_LIST_DIR}/StandinScript.cpp ${CMAKE_CURRENT_LIST_DIR}/StandinScript.h)
  target_compile_definitions(nvstandinscript PRIVATE NV_STANDIN_SCRIPT_BUILD)
  target_include_directories(nvstandinscript PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(nvstandinscript PUBLIC Qt6::Core PRIVATE nv_compile_options)
  set_target_properties(nvstandinscript PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${NV_STANDIN_DIR}
                                                   CXX_VISIBILITY_PRESET hidden)

  # full: every export; nosetold: no "SetOldApplication"; bare: only "SetOldApplication".
  set(NV_STANDIN_VARIANTS full nosetold bare)
  set(NV_STANDIN_DEFS_full "")
  set(NV_STANDIN_DEFS_nosetold NV_STANDIN_NO_SET_OLD_APPLICATION)
  set(NV_STANDIN_DEFS_bare NV_STANDIN_ONLY_SET_OLD_APPLICATION)
  foreach(variant IN LISTS NV_STANDIN_VARIANTS)
    foreach(lib ravelkit quillet)
      if(lib STREQUAL ravelkit)
        set(src ${CMAKE_CURRENT_LIST_DIR}/RavelkitStandin.cpp)
      else()
        set(src ${CMAKE_CURRENT_LIST_DIR}/QuilletStandin.cpp)
      endif()
      set(target standin_${lib}_${variant})
      add_library(${target} SHARED ${src} ${CMAKE_CURRENT_LIST_DIR}/StandinExport.h)
      target_compile_definitions(${target} PRIVATE ${NV_STANDIN_DEFS_${variant}})
      target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../src/platform)
      target_link_libraries(${target} PRIVATE nv_compile_options nvcompanion_abi nvstandinscript)
      set_target_properties(${target} PROPERTIES OUTPUT_NAME ${lib}
                                                 LIBRARY_OUTPUT_DIRECTORY ${NV_STANDIN_DIR}/${variant}
                                                 CXX_VISIBILITY_PRESET hidden)
    endforeach()
  endforeach()
endif()

# nv_add_standin_test(NAME VARIANT SOURCES... LIBS...): a test executable beside the
# stand-ins of one variant.
function(nv_add_standin_test name variant)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  nv_add_test(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS} nvstandinscript)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NV_STANDIN_DIR}/${variant})
  add_dependencies(${name} standin_ravelkit_${variant} standin_quillet_${variant})
endfunction()
