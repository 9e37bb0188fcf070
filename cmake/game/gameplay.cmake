# The gameplay level's controller and the start-up script.
list(APPEND GW_GAME_SOURCES
  Scenes/scripts/GamePlay.cpp
  Scenes/scripts/LevelHud.cpp
  Scenes/scripts/NextLevelLabel.cpp
  Scenes/scripts/PauseKey.cpp
  Scenes/scripts/ResetKey.cpp
  Starter.cpp)
