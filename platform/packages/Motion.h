// The one header a script includes for the camera, tween and animator packages.
#pragma once

#include "platform/packages/AnimationTrack.h"
#include "platform/packages/Animator.h"
#include "platform/packages/Easing.h"
#include "platform/packages/Tween.h"
#include "platform/packages/VirtualCamera.h"
