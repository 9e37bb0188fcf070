# gw_motion: the virtual camera, tween and animator packages (no physics).
gw_add_module(gw_motion
  SOURCES AnimationClip.cpp AnimationTrack.cpp Animator.cpp Easing.cpp Tween.cpp VirtualCamera.cpp
  DEPS gw_core)
