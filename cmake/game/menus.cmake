# Menus and scene flow (start-up, loading screens, main menu, profile, level selection),
# music and volume, texture effects. LevelSelection.cpp is listed in common.cmake.
list(APPEND GW_GAME_SOURCES
  Scenes/scripts/LevelTicks.cpp
  "ALL Game Data/Loading.cpp"
  "ALL Game Data/Animationtexture.cpp"
  "ALL Game Data/ScrollUV.cpp"
  "ALL Game Data/SimpleTextureDrawing.cpp"
  Scenes/scripts/BackGroundMusicController.cpp
  Scenes/scripts/MainMenu.cpp
  Scenes/scripts/MenuBackdrop.cpp
  Scenes/scripts/VolumeController.cpp
  Scenes/scripts/loadingsec.cpp
  Scenes/scripts/splashloading.cpp
  Scenes/menu-ui/ButtonManager.cpp
  Scenes/menu-ui/ControlsScreen.cpp
  Scenes/menu-ui/DisplaySettings.cpp
  Scenes/menu-ui/ProfileScript.cpp)
