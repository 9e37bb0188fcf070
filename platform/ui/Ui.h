// The one header a script includes for widgets: canvas, rects, text, image, button,
// slider, input field, press-and-hold controls and the input queue.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickSound.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/KeyHold.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
