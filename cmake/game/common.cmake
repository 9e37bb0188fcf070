list(APPEND GW_GAME_SOURCES
  Scenes/scripts/LevelSelection.cpp
  Scenes/scripts/PlayerData.cpp)
