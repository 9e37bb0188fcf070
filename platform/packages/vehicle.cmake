# The vehicle and character packages, on the physics module and Bullet.
set(gw_vehicle_dir ${CMAKE_CURRENT_LIST_DIR})
gw_add_module(gw_vehicle
  SOURCES
    ${gw_vehicle_dir}/vehicle/VehicleControls.cpp ${gw_vehicle_dir}/vehicle/internal/VehicleRig.cpp
    ${gw_vehicle_dir}/vehicle/VehicleController.cpp ${gw_vehicle_dir}/vehicle/VehicleControlPanel.cpp
    ${gw_vehicle_dir}/character/CharacterInputReceiver.cpp ${gw_vehicle_dir}/character/TouchControlCanvas.cpp
    ${gw_vehicle_dir}/character/CharacterWalker.cpp ${gw_vehicle_dir}/character/WalkCycle.cpp
    ${gw_vehicle_dir}/vehicle/ChaseCamera.cpp
  DEPS gw_core gw_physics gw_ui gw_motion ${BULLET_LIBRARIES})
target_include_directories(gw_vehicle PRIVATE ${BULLET_INCLUDE_DIRS})
# The truck's and the workers' sounds play through audio sources.
target_sources(gw_vehicle PRIVATE ${gw_vehicle_dir}/vehicle/VehicleSounds.cpp ${gw_vehicle_dir}/character/Footsteps.cpp)
target_link_libraries(gw_vehicle PUBLIC gw_audio)
