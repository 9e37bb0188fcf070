// ImGuiCanvas: the game's widgets drawn through Dear ImGui's draw lists, and the parts of
// working them that happen on the screen rather than in the engine's input queue.
//
// Provides: every active canvas in drawing order (UiLayout): images as coloured or
// textured quads (fill amount from the left) in the UiSkin look; texts in the game's font, wrapped to their
// rectangle, in the nine alignments; controls showing hovered, pressed (held) and not
// interactable; sliders with their fill and handle, dragged by a pointer; input
// fields with their text, a blinking caret and typing (UTF-8, the character limit,
// backspace); the on-foot look area (a drag that starts on no control turns the camera
// of every active TouchControlCanvas), and its joystick (a press on the base works the
// stick until it is let go); the immediate-mode texture draws with their
// material's colour, offset and tiling. What lies under the last widget or draw that
// hides the whole screen (an opaque image over all of it) is left out, and that one is
// drawn without blending. A see-through image over the whole screen under every other
// widget is handed to the scene renderer instead (veil()), to be laid over the scene's
// picture before it is stretched onto the screen.
// Leaves out: sliced and tiled images, rich text, overflow settings (texts wrap and may
// run past their rectangle's bottom), moving the caret or selecting inside a field,
// vertical or right-to-left sliders, masks, canvas groups.
// Everything here runs between frames or in the frame's presentation; it reaches the
// game only through UiInput's queue, never by calling widgets directly.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlSceneRenderer.h"
#include "platform/host/UiSkin.h"

struct ImDrawList;

namespace gw {

class GameObject;
class GlTextures;
class ImGuiFonts;
class World;

class ImGuiCanvas {
public:
    ImGuiCanvas(GlTextures& textures, const ImGuiFonts& fonts) : textures_(textures), fonts_(fonts) {}

    /// Draws every active canvas's widgets of `world` (when there is one), then the
    /// frame's immediate-mode texture draws in call order, over `screen`; `realNow`
    /// (seconds) blinks the caret. True when one of them hides the whole screen: then
    /// nothing drawn before them (the 3D scene) would show.
    bool Draw(World* world, const std::vector<TextureDraw>& immediate, ImDrawList& list, const Rect& screen,
              double realNow);
    /// The see-through image over the whole screen under every other widget of the last
    /// Draw (a menu's tint), left for the scene renderer to lay over the scene's own,
    /// smaller picture; none (texture 0) when there was none or something hid the screen.
    const GlSceneRenderer::Veil& veil() const { return veil_; }

    // Pointers at screen pixels (top-left origin), called between frames. The host also
    // hands the same presses and releases to UiInput, which delivers clicks and holds.
    void PointerDown(World& world, int pointerId, Vec2 point);
    void PointerMove(World& world, int pointerId, Vec2 point);
    void PointerUp(World& world, int pointerId, Vec2 point);
    /// Where the mouse is, for the hovered look; `inside` false when it left the window.
    void MouseAt(Vec2 point, bool inside);

    // Typing into the input field the player clicked.
    /// True while an input field takes the keyboard (it is still there and usable).
    bool Editing();
    /// Adds typed UTF-8 text, up to the field's character limit; control characters are dropped.
    void Type(const std::string& utf8);
    /// Removes the last character.
    void Backspace();
    /// Ends typing: the field gets the text (its events fire at the next frame's step 3).
    void EndEdit(World& world);
    /// Ends typing and keeps the field's text as it was.
    void CancelEdit();

private:
    struct Press {
        std::weak_ptr<GameObject> button;  // the control pressed, for its pressed look
        Vec2 point{0, 0};
    };
    struct Edit {
        std::weak_ptr<GameObject> field;
        std::string text;
        int limit = 0;  // characters; 0: none
    };

    skin::State StateOf(const GameObject& object, const Rect& screen, const GameObject* hovered) const;
    /// True when the image of the widget at `r` covers `screen` opaquely.
    bool HidesScreen(const GameObject& object, const Rect& r, const Rect& screen);
    bool HidesScreen(const TextureDraw& draw, const Rect& screen);
    /// Takes the image of the widget at `r` as the frame's veil when it is one: a plain,
    /// see-through picture over all of `screen` that nobody works.
    bool TakeVeil(const GameObject& object, const Rect& r, const Rect& screen);
    void DrawImage(ImDrawList& list, const GameObject& object, const Rect& r, skin::State state);
    void DrawImmediate(ImDrawList& list, const TextureDraw& draw);
    void DrawSlider(ImDrawList& list, const GameObject& object, const Rect& r);
    void DrawField(ImDrawList& list, const GameObject& object, const Rect& r, double realNow);
    void DrawText(ImDrawList& list, const GameObject& object, const Rect& r, float scale);
    void DragSlider(World& world, GameObject& slider, Vec2 point);
    void DragLook(World& world, Vec2 pixels);
    void DragStick(World& world, GameObject& canvas, Vec2 point);
    void BeginEdit(GameObject& field);

    GlTextures& textures_;
    const ImGuiFonts& fonts_;
    GlSceneRenderer::Veil veil_;
    std::map<int, Press> presses_;
    std::map<int, std::weak_ptr<GameObject>> sliders_;  // pointer -> slider it drags
    std::map<int, Vec2> looks_;                         // pointer -> last point of a look drag
    std::map<int, std::weak_ptr<GameObject>> sticks_;   // pointer -> on-foot canvas whose joystick it holds
    Edit edit_;
    Vec2 mouse_{-1, -1};
    bool mouseInside_ = false;
};

}  // namespace gw
