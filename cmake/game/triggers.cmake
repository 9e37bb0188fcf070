# The mission triggers: the vehicle's tag dispatch, the worker's, spanner and inspection
# points, and the excavator's dig spot.
list(APPEND GW_GAME_SOURCES
  Scenes/scripts/CheckTrigger.cpp
  Scenes/scripts/ExcivatorTrigger.cpp
  Scenes/scripts/Human.cpp
  Scenes/scripts/Player.cpp
  Scenes/scripts/SpannerComplete.cpp
  Scenes/scripts/SpannerController.cpp)
