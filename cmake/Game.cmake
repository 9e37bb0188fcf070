# The game's own code: scene scripts, menus, the ad manager and the start-up script.
# Each area of the game lists its sources in cmake/game/<area>.cmake by appending to
# GW_GAME_SOURCES (paths relative to the top of the tree).
set(GW_GAME_SOURCES "")
file(GLOB game_parts ${CMAKE_SOURCE_DIR}/cmake/game/*.cmake)
list(SORT game_parts)
foreach(part IN LISTS game_parts)
  include(${part})
endforeach()
list(TRANSFORM GW_GAME_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
if(GW_GAME_SOURCES)
  get_property(engine_modules GLOBAL PROPERTY GW_MODULES)
  gw_add_module(gw_game SOURCES ${GW_GAME_SOURCES} DEPS ${engine_modules})
endif()
