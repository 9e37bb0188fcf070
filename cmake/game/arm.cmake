# The excavator arm and its buttons, the objective typewriter and the route markers.
list(APPEND GW_GAME_SOURCES
  Scenes/scripts/ButtonsInfo.cpp
  Scenes/scripts/Controlls/ButtonsControll.cpp
  Scenes/scripts/Controlls/TravelBar.cpp
  Scenes/scripts/ExcivtorControllar.cpp
  Scenes/scripts/LineController.cpp
  Scenes/scripts/NextPoint.cpp
  Scenes/scripts/RoadLevel.cpp
  Scenes/scripts/TrackController.cpp
  Scenes/scripts/TrackPalce.cpp
  Scenes/scripts/TypingScripts.cpp)
