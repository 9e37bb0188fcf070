# gw_add_module(NAME SOURCES ... [DEPS ...])
# A module of the engine or the game, built as an object library: every object file goes
# into the programs (see gw_link_game), so the types a file registers beside its own
# code are never dropped by the linker the way unreferenced archive members are.
function(gw_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY GW_MODULES ${name})
endfunction()

# Links every module into a program.
function(gw_link_game target)
  get_property(modules GLOBAL PROPERTY GW_MODULES)
  target_link_libraries(${target} PRIVATE ${modules})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
