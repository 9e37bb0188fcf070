# The game's own code: scene scripts, menus, the ad manager and the start-up script.
set(GW_GAME_SOURCES "")
if(GW_GAME_SOURCES)
  gw_add_module(gw_game SOURCES ${GW_GAME_SOURCES} DEPS gw_core)
endif()
