/*
 * Draws the game's widgets and immediate textures into an ImGui draw list, and turns pointer and
 * key events into input for those widgets. Draw collects the nodes bottom up, finds the topmost
 * layer that hides everything below it and starts there, painting each node as image, slider,
 * field and text. A pointer takes at most one role when it goes down (slider, control, joystick or
 * look), kept under its id until PointerUp. Typed text stays in edit_ and reaches the game only
 * through EndEdit. Objects are remembered by weak pointer, so each use checks that they still
 * exist.
 */
#include "platform/host/ImGuiCanvas.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/render/gl/GlTextures.h"
#include "platform/host/ImGuiFonts.h"
#include "platform/host/UiSkin.h"
#include "platform/packages/character/TouchControlCanvas.h"
#include "platform/scene/Language.h"
#include "platform/ui/Ui.h"

namespace gw {
namespace {

const Color kSliderFill = skin::palette::kGold;
const Color kSliderHandle = skin::palette::kHandle;
const Color kFieldText = skin::palette::kFieldText;

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImTextureID ToImTexture(unsigned name) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(name)); }

// The dynamic cast also finds components of classes derived from T. Null when there is none.
template <class T>
T* Find(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

/// The object at or above `hit` that carries a T.
// What the player works: drawn in the skin's control look (rounded, with its states).
bool IsControl(const GameObject& o) {
    // Sliders are left out because DrawSlider paints their bar and handle itself.
    return (Find<Selectable>(o) || Find<PointerHandler>(o)) && !o.GetComponent<Slider>();
}

template <class T>
GameObject* Owner(GameObject* hit) {
    // Climbs from the object hit to the root, as a press often lands on a child such as a label. A
    // null `hit` gives null.
    for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (o->GetComponent<T>()) return o;
    return nullptr;
}

/// The control a press on `hit` works: its button, else its press-and-hold handler.
GameObject* ControlOf(GameObject* hit) {
    if (Button* b = UiLayout::ClickTarget(hit)) return &b->gameObject();
    return UiLayout::PressTarget(hit);
}

/// The active on-foot canvas whose joystick base is at or above `hit`.
TouchControlCanvas* JoystickUnder(GameObject* hit) {
    // The canvas may sit well above the joystick, so finding it is not enough: `hit` must also lie
    // within the joystick's base. A press elsewhere on the canvas ends with null.
    for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (auto* canvas = o->GetComponent<TouchControlCanvas>(); canvas && canvas->isActiveAndEnabled())
            if (const RectTransform* base = canvas->joystick.TryGet(); base && hit->transform().IsChildOf(base->transform()))
                return canvas;
    return nullptr;
}

bool IsUsableField(const GameObject* o) {
    const InputField* f = o ? o->GetComponent<InputField>() : nullptr;
    return f && !o->IsDestroyed() && f->IsUsable();
}

size_t Utf8Length(const std::string& s) {
    // Counts each byte that is not a continuation byte (10xxxxxx), so "é", stored as C3 A9, is one
    // character.
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

/// Byte length of the UTF-8 character starting at `p` (1 for a stray byte).
size_t CharBytes(const char* p, const char* end) {
    const auto b = static_cast<unsigned char>(*p);
    const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // A character cut off at the end of the text yields only the bytes that are there, so callers
    // do not step past `end`.
    return std::min<size_t>(n, size_t(end - p));
}

/// True when `r` lies over all of `screen`.
bool CoversAll(const Rect& r, const Rect& screen) {
    return r.x <= screen.x && r.y <= screen.y && r.xMax() >= screen.xMax() && r.yMax() >= screen.yMax();
}

/// Scrolled or tiled immediate draws wrap around their picture's edges; others stop at them.
GlTextures::Edges EdgesOf(const TextureDraw& d) {
    // Without a material the picture is neither moved nor tiled, so its edges are clamped.
    const bool wraps = d.material && (d.material->GetTextureOffset(Material::kMainTex) != Vec2(0) ||
                                      d.material->GetTextureScale(Material::kMainTex) != Vec2(1));
    return wraps ? GlTextures::Edges::Repeat : GlTextures::Edges::Clamp;
}

// Points into the text that was wrapped, which must outlive the lines and stay unchanged.
struct Line {
    const char* begin;
    const char* end;
};

/// Breaks text at newlines and, within `width` (<= 0: no limit), at spaces.
std::vector<Line> WrapLines(const std::string& text, ImFont& font, float pixels, float width) {
    std::vector<Line> lines;
    const float scale = pixels / font.FontSize;
    const float wrap = width > 0 ? width : FLT_MAX;
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        const char* paraEnd = std::find(p, end, '\n');
        // An empty paragraph still takes a line: "a\n\nb" gives three, and an empty text gives
        // one.
        if (p == paraEnd) lines.push_back({p, p});
        for (const char* s = p; s < paraEnd;) {
            const char* brk = font.CalcWordWrapPositionA(scale, s, paraEnd, wrap);
            // Also guarantees progress: without it a box narrower than one character would keep
            // the loop at the same place.
            if (brk <= s) brk = s + CharBytes(s, paraEnd);  // a word wider than the box: break inside it
            const char* trimmed = brk;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\r')) --trimmed;
            lines.push_back({s, trimmed});
            // The spaces at a break belong to neither line, so the next one starts with its word.
            s = brk;
            while (s < paraEnd && *s == ' ') ++s;
        }
        if (paraEnd == end) break;
        p = paraEnd + 1;
    }
    return lines;
}

float LineWidth(ImFont& font, float pixels, const Line& l) {
    return font.CalcTextSizeA(pixels, FLT_MAX, 0, l.begin, l.end).x;
}

/// The width of the widest word of `text`.
float WidestWord(const std::string& text, ImFont& font, float pixels) {
    float widest = 0;
    for (size_t at = 0; at < text.size();) {
        // The last word has no separator after it; the npos found there is cut to the text's size,
        // and the step past it ends the loop.
        const size_t end = std::min(text.find_first_of(" \n", at), text.size());
        widest = std::max(widest, LineWidth(font, pixels, {text.data() + at, text.data() + end}));
        at = end + 1;
    }
    return widest;
}

constexpr float kSmallestFit = 0.6f;  // a text shrinks to fit its box down to this share of its size

}  // namespace

// ---- Drawing ----------------------------------------------------------------------

bool ImGuiCanvas::Draw(World* world, const std::vector<TextureDraw>& immediate, ImDrawList& list, const Rect& screen,
                       double realNow) {
    // Editing() leaves the typed text in place when the field no longer exists, so the remains are
    // cleared here. A null world leaves only the immediate draws.
    if (!Editing()) edit_ = Edit{};
    const std::vector<UiNode> nodes = world ? UiLayout::Collect(*world) : std::vector<UiNode>{};
    GameObject* hovered = world && mouseInside_ ? ControlOf(UiLayout::HitTest(*world, mouse_)) : nullptr;

    // The widgets and then the immediate draws are layers, bottom up. Whatever is under
    // the last one that hides the whole screen never shows: drawing starts there, and
    // that one needs no blending.
    size_t firstNode = 0, firstDraw = 0;
    // Searched from the top down, immediate draws before widgets. With 10 nodes and 3 immediate
    // draws of which number 1 hides the screen, firstNode is 10 and firstDraw is 1, so only draws
    // 1 and 2 are painted.
    bool hidden = false;
    for (size_t i = immediate.size(); i-- > 0 && !hidden;)
        if (HidesScreen(immediate[i], screen)) {
            hidden = true;
            firstNode = nodes.size();
            firstDraw = i;
        }
    for (size_t i = nodes.size(); i-- > 0 && !hidden;)
        if (HidesScreen(*nodes[i].object, nodes[i].screen, screen)) {
            hidden = true;
            firstNode = i;
        }
    // The callback runs when the list is rendered, not now, so it takes its place in order before
    // the first quad.
    if (hidden) list.AddCallback([](const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }, nullptr);
    bool blending = !hidden;
    veil_ = {};
    // A veil is taken only while nothing is hidden, nothing is in the list and none was taken
    // before, because it is drawn beneath the whole list. The node's slider, field and text are
    // still drawn here.
    for (size_t i = firstNode; i < nodes.size(); ++i) {
        const GameObject& o = *nodes[i].object;
        // The first thing drawn, over the whole screen and see-through: the scene renderer's.
        if (hidden || list.VtxBuffer.Size > 0 || veil_.texture || !TakeVeil(o, nodes[i].screen, screen))
            DrawImage(list, o, nodes[i].screen, StateOf(o, nodes[i].screen, hovered));
        // Only the bottom layer's image can go without blending; the text and widgets over it need
        // it.
        if (!blending) {
            list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);  // blending on again
            blending = true;
        }
        DrawSlider(list, o, nodes[i].screen);
        DrawField(list, o, nodes[i].screen, realNow);
        DrawText(list, o, nodes[i].screen, nodes[i].canvas->scaleFactor());
    }
    for (size_t i = firstDraw; i < immediate.size(); ++i) {
        DrawImmediate(list, immediate[i]);
        if (!blending) {
            list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
            blending = true;
        }
    }
    // True tells the caller that nothing below this list can be seen.
    return hidden;
}

bool ImGuiCanvas::HidesScreen(const GameObject& object, const Rect& r, const Rect& screen) {
    const Image* image = object.GetComponent<Image>();
    // A see-through colour or a partly filled image lets something below show, whatever its
    // picture.
    if (!image || !image->isActiveAndEnabled() || image->color.a < 1 || image->fillAmount < 1) return false;
    if (IsControl(object) || !CoversAll(r, screen)) return false;  // controls are drawn rounded
    const auto sprite = image->sprite.Lock();
    GlTextures::Look look;
    if (sprite && sprite->texture) textures_.Get(sprite->texture, GlTextures::Edges::Clamp, &look);
    return look.opaque;
}

bool ImGuiCanvas::TakeVeil(const GameObject& object, const Rect& r, const Rect& screen) {
    const Image* image = object.GetComponent<Image>();
    if (!image || !image->isActiveAndEnabled() || image->color.a <= 0 || image->fillAmount < 1) return false;
    if (IsControl(object) || !CoversAll(r, screen)) return false;
    const auto sprite = image->sprite.Lock();
    GlTextures::Look pixels;
    const unsigned texture = sprite && sprite->texture ? textures_.Get(sprite->texture, GlTextures::Edges::Clamp, &pixels) : 0;
    // As DrawImage would draw it: a picture of one colour as that colour, plain.
    const bool plain = !texture || pixels.oneColour;
    // Going through ImGui's packed colour rounds the tint to 8 bits a channel, just as for an
    // image in the list.
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(ToImColor(plain ? image->color * pixels.colour : image->color));
    veil_.texture = plain ? textures_.Blank(GlTextures::Space::AsStored) : texture;
    // The part of the picture that falls on the screen. For an image from x = -500, 2000 wide, on
    // a screen from 0 to 1000, u runs from 0.25 to 0.75.
    veil_.uv0 = {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height};
    veil_.uv1 = {(screen.xMax() - r.x) / r.width, (screen.yMax() - r.y) / r.height};
    veil_.colour = {c.x, c.y, c.z, c.w};
    return true;
}

bool ImGuiCanvas::HidesScreen(const TextureDraw& d, const Rect& screen) {
    // A draw without a material has no tint, so its picture alone decides.
    if (!CoversAll(d.rect, screen) || (d.material && d.material->color.a < 1)) return false;
    GlTextures::Look look;
    textures_.Get(d.texture, EdgesOf(d), &look);
    return look.opaque;
}

skin::State ImGuiCanvas::StateOf(const GameObject& object, const Rect& screen, const GameObject* hovered) const {
    const Selectable* selectable = Find<Selectable>(object);
    // The first match wins: disabled, then pressed, then held by the game's own trigger, then
    // hovered. A press shows only while its pointer is over the control, so sliding off releases
    // the look and sliding back restores it.
    if (selectable && !selectable->interactable) return skin::State::Disabled;
    if (!selectable && !Find<PointerHandler>(object)) return skin::State::Normal;
    for (const auto& [id, press] : presses_)
        if (press.button.lock().get() == &object && screen.Contains(press.point)) return skin::State::Pressed;
    if (const EventTrigger* hold = Find<EventTrigger>(object); hold && hold->IsHeld()) return skin::State::Pressed;
    return hovered == &object ? skin::State::Hovered : skin::State::Normal;
}

void ImGuiCanvas::DrawImage(ImDrawList& list, const GameObject& object, const Rect& r, skin::State state) {
    const Image* image = object.GetComponent<Image>();
    if (!image || !image->isActiveAndEnabled()) return;
    const Color c = image->color;
    const float fill = Mathf::Clamp01(image->fillAmount);
    if (c.a <= 0 || fill <= 0) return;
    const ImGuiIO& io = ImGui::GetIO();
    skin::Look look = skin::LookOf(r, io.DisplaySize.x, io.DisplaySize.y, IsControl(object), c.a);
    const auto sprite = image->sprite.Lock();
    GlTextures::Look pixels;
    // `pixels` is filled in only when there is a picture; without a sprite its defaults apply and
    // the image is drawn plain.
    const unsigned texture = sprite && sprite->texture ? textures_.Get(sprite->texture, GlTextures::Edges::Clamp, &pixels) : 0;
    // A picture of one colour is that colour: a plain quad, cheaper to fill.
    const bool plain = !texture || pixels.oneColour;
    if (!plain) look = skin::PictureLook(look, pixels.opaque);
    skin::DrawQuad(list, r, plain ? ImTextureID{} : ToImTexture(texture), ImVec2(fill, 1),
                   ToImColor(plain ? c * pixels.colour : c), look, state, io.DisplaySize.y, plain || pixels.opaque);
}

void ImGuiCanvas::DrawSlider(ImDrawList& list, const GameObject& object, const Rect& r) {
    const Slider* slider = object.GetComponent<Slider>();
    if (!slider || !slider->isActiveAndEnabled()) return;
    const float alpha = slider->interactable ? 1.0f : 0.5f;
    // A square slider through zero is the steering wheel: drawn as one, turned by its value.
    if (r.width < r.height * 1.5f && slider->minValue() < 0 && slider->maxValue() > 0) {
        // The wheel takes -1 to 1, so a normalized value of 0.75 turns it by 0.5.
        skin::DrawWheel(list, r, slider->normalizedValue() * 2 - 1, alpha);
        return;
    }
    const float x = r.x + r.width * slider->normalizedValue();
    const float cy = r.y + r.height * 0.5f;
    // A long thin slider has a bar and a round handle of its height; a squarer one (the
    // steering wheel) keeps them to the size a slider of its width would have.
    const float bar = std::min(r.height * 0.5f, r.width * 0.04f);
    // A slider through zero (the wheel's -1..1) fills from zero, others from their minimum.
    const float lo = slider->minValue(), hi = slider->maxValue();
    // For a range of -1 to 1 on a slider 200 wide, zero lies at 100. A value of -0.5 puts the
    // handle at 50 and the bar runs from 50 to 100, hence the min and max below.
    const float zero = lo < 0 && hi > 0 ? r.x + r.width * (-lo / (hi - lo)) : r.x;
    list.AddRectFilled(ImVec2(std::min(zero, x), cy - bar * 0.5f), ImVec2(std::max(zero, x), cy + bar * 0.5f), ToImColor(kSliderFill * Color(1, 1, 1, alpha)),
                       bar * 0.5f);
    // At 300 by 20 the bar is min(10, 12) = 10 high and the radius is min(14, 15) = 14; on a
    // squarer slider the width sets both.
    const float radius = std::min(r.height * 0.7f, r.width * 0.05f);
    const ImVec2 centre(x, cy);
    list.AddCircleFilled(centre, radius, ToImColor(kSliderHandle * Color(1, 1, 1, alpha)), 24);
    list.AddCircle(centre, radius, ToImColor(Color(0, 0, 0, 0.35f * alpha)), 24, 2.0f);
}

void ImGuiCanvas::DrawField(ImDrawList& list, const GameObject& object, const Rect& r, double realNow) {
    const InputField* field = object.GetComponent<InputField>();
    if (!field || !field->isActiveAndEnabled()) return;
    const bool editing = edit_.field.lock().get() == &object;
    // The component still holds its old text during typing, so the typed text is shown from edit_.
    const std::string& text = editing ? edit_.text : field->text();
    float pixels = r.height * 0.5f;
    ImFont* font = fonts_.For(pixels);
    if (!font || pixels < 1) return;
    // A long name shrinks to stay whole in its box (down to half the size, then it is clipped).
    const float room = r.width - pixels * 0.8f - 2;
    const float fitted = skin::FitPixels(pixels, font->CalcTextSizeA(pixels, FLT_MAX, 0, text.c_str()).x, room);
    if (fitted != pixels) {
        // If no font is to be had at the smaller size, the first one stays and the clip rectangle
        // cuts the text.
        if (ImFont* smaller = fonts_.For(fitted)) font = smaller, pixels = fitted;
    }
    const float pad = pixels * 0.4f;
    const ImVec2 at(r.x + pad, r.y + (r.height - pixels) * 0.5f);
    list.PushClipRect(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), true);
    list.AddText(font, pixels, at, ToImColor(kFieldText), text.data(), text.data() + text.size());
    // The caret is on for the first half of each second, by real time, so it blinks even when game
    // time stands still.
    const bool caretOn = std::fmod(realNow, 1.0) < 0.5;
    if (editing && caretOn) {
        const float x = at.x + font->CalcTextSizeA(pixels, FLT_MAX, 0, text.data(), text.data() + text.size()).x + 1;
        list.AddLine(ImVec2(x, at.y), ImVec2(x, at.y + pixels), ToImColor(kFieldText), std::max(1.0f, pixels * 0.06f));
    }
    list.PopClipRect();
}

void ImGuiCanvas::DrawText(ImDrawList& list, const GameObject& object, const Rect& r, float scale) {
    const Text* t = object.GetComponent<Text>();
    if (!t || !t->isActiveAndEnabled() || t->text.empty() || t->color.a <= 0) return;
    float pixels = skin::TypeSize(float(t->fontSize)) * scale;
    ImFont* font = fonts_.For(pixels);
    if (!font || pixels < 1) return;
    const std::string shown = Language::Shown(t->text);  // the player's language
    // A word wider than its box, or more lines than the box holds, draws the text smaller
    // (a long word of another language on a short button) rather than breaking a word.
    const float smallest = pixels * kSmallestFit;
    std::vector<Line> lines = WrapLines(shown, *font, pixels, r.width);
    // Each try takes off a tenth until the floor of 0.6 is reached: 40 px goes through 36, 32.4,
    // 29.2 and 26.2 to 24. The lines are wrapped again each time, since a smaller size fits more
    // words on a line.
    for (int tries = 0; tries < 6 && pixels > smallest; ++tries) {
        const bool wide = r.width > 0 && WidestWord(shown, *font, pixels) > r.width;
        // Lines are one text size apart, so three at 20 px need 60. A single line is not shrunk
        // for its height.
        const bool tall = lines.size() > 1 && pixels * float(lines.size()) > r.height;
        if (!wide && !tall) break;
        pixels = std::max(smallest, pixels * 0.9f);
        font = fonts_.For(pixels);
        if (!font) return;
        lines = WrapLines(shown, *font, pixels, r.width);
    }
    const int anchor = static_cast<int>(t->alignment);
    // The nine anchors count row by row: 4 gives column 1 and row 1, the centre both ways.
    const int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
    const float total = pixels * float(lines.size());
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - total) * 0.5f : r.yMax() - total;
    const ImU32 colour = ToImColor(t->color);
    const bool shadow = skin::ShadowsText(ImVec4(t->color.r, t->color.g, t->color.b, t->color.a));
    const float off = skin::TextShadowOffset(pixels);
    for (const Line& l : lines) {
        const float w = LineWidth(*font, pixels, l);
        const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
        // Drawn before the text so that it lies underneath. Both positions are rounded to whole
        // pixels, which keeps the glyphs sharp.
        if (shadow) list.AddText(font, pixels, ImVec2(std::round(x + off), std::round(y + off)), skin::kTextShadow, l.begin, l.end);
        list.AddText(font, pixels, ImVec2(std::round(x), std::round(y)), colour, l.begin, l.end);
        y += pixels;
    }
}

void ImGuiCanvas::DrawImmediate(ImDrawList& list, const TextureDraw& d) {
    Color tint(1);
    Vec2 tiling(1, 1), offset(0, 0);
    if (d.material) {
        tint = d.material->color;
        tiling = d.material->GetTextureScale(Material::kMainTex);
        offset = d.material->GetTextureOffset(Material::kMainTex);
    }
    // Texture offsets count v from the picture's bottom; ImGui counts it from the top.
    const ImVec2 uv0(offset.x, 1.0f - (tiling.y + offset.y));
    // Tiling 1 with offset 0 gives v from 0 to 1. A vertical offset of 0.25 gives -0.25 to 0.75,
    // outside the picture, and that is when EdgesOf chooses wrapping.
    const ImVec2 uv1(tiling.x + offset.x, 1.0f - offset.y);
    const Rect& r = d.rect;
    list.AddImage(ToImTexture(textures_.Get(d.texture, EdgesOf(d))), ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), uv0, uv1,
                  ToImColor(tint));
}

// ---- Pointers ---------------------------------------------------------------------

void ImGuiCanvas::PointerDown(World& world, int pointerId, Vec2 point) {
    GameObject* hit = UiLayout::HitTest(world, point);
    GameObject* field = Owner<InputField>(hit);
    // A press anywhere but on the field being edited sends its text first, before the press does
    // anything else. A press on the same field leaves the typed text alone.
    if (Editing() && field != edit_.field.lock().get()) EndEdit(world);
    if (IsUsableField(field) && !Editing()) BeginEdit(*field);

    GameObject* slider = Owner<Slider>(hit);
    GameObject* control = ControlOf(hit);
    // The order settles which role the pointer gets. A slider that cannot be used falls through to
    // the control, then to the joystick, and last to looking around.
    if (slider && slider->GetComponent<Slider>()->IsUsable()) {
        sliders_[pointerId] = slider->shared_from_this();
        // Applied on the press itself, so the value jumps to the pointer without waiting for a
        // move.
        DragSlider(world, *slider, point);
    } else if (control) {
        presses_[pointerId] = Press{control->shared_from_this(), point};
    } else if (TouchControlCanvas* stick = field ? nullptr : JoystickUnder(hit)) {
        sticks_[pointerId] = stick->gameObject().shared_from_this();
        DragStick(world, stick->gameObject(), point);
    } else if (!field && TouchControlCanvas::AnyActive()) {
        // Only the starting point is stored; looking needs movement, which PointerMove measures
        // from here.
        looks_[pointerId] = point;
    }
}

void ImGuiCanvas::PointerMove(World& world, int pointerId, Vec2 point) {
    // Only the point changes, which StateOf compares with the control's rectangle. The press stays
    // with its control even when the pointer leaves it.
    if (auto it = presses_.find(pointerId); it != presses_.end()) it->second.point = point;
    if (auto it = sliders_.find(pointerId); it != sliders_.end()) {
        auto slider = it->second.lock();
        if (slider && !slider->IsDestroyed()) DragSlider(world, *slider, point);
    }
    if (auto it = sticks_.find(pointerId); it != sticks_.end())
        if (auto canvas = it->second.lock(); canvas && !canvas->IsDestroyed()) DragStick(world, *canvas, point);
    if (auto it = looks_.find(pointerId); it != looks_.end()) {
        const Vec2 moved = point - it->second;
        // Stored at once so that the next move is measured from here; otherwise the same distance
        // would count again.
        it->second = point;
        DragLook(world, Vec2(moved.x, -moved.y));  // screen y runs down, the look area's up
    }
}

void ImGuiCanvas::PointerUp(World& world, int pointerId, Vec2 point) {
    // The release may come at a new place, so the last stretch is applied while the pointer still
    // has its role.
    PointerMove(world, pointerId, point);
    presses_.erase(pointerId);
    sliders_.erase(pointerId);
    looks_.erase(pointerId);
    if (auto it = sticks_.find(pointerId); it != sticks_.end()) {
        // The joystick is let go only if its canvas still exists, but the entry is erased either
        // way so that the id can be used afresh.
        if (auto canvas = it->second.lock(); canvas && !canvas->IsDestroyed())
            if (auto* touch = canvas->GetComponent<TouchControlCanvas>()) touch->ReleaseJoystick();
        sticks_.erase(it);
    }
}

void ImGuiCanvas::MouseAt(Vec2 point, bool inside) {
    // Used for the hover look alone; presses carry their own points.
    mouse_ = point;
    mouseInside_ = inside;
}

void ImGuiCanvas::DragSlider(World& world, GameObject& object, Vec2 point) {
    const Slider* slider = object.GetComponent<Slider>();
    Rect r;
    if (!slider || !UiLayout::ScreenRect(world, object, r) || r.width <= 0) return;
    // Clamping lets the pointer run past the ends. On a slider from x = 100, 200 wide, a pointer
    // at 150 gives t = 0.25, which on a range of -1 to 1 sets -0.5. A width of zero was ruled out
    // above, as it would divide by zero.
    const float t = Mathf::Clamp01((point.x - r.x) / r.width);
    UiInput::Of(world).SetSlider(object, Mathf::Lerp(slider->minValue(), slider->maxValue(), t));
}

void ImGuiCanvas::DragLook(World& world, Vec2 pixels) {
    if (pixels == Vec2(0)) return;
    // Every active touch canvas gets the movement, as a look is not tied to the one under the
    // pointer.
    for (const auto& o : world.Objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        if (auto* canvas = o->GetComponent<TouchControlCanvas>(); canvas && canvas->isActiveAndEnabled())
            canvas->DragLook(pixels);
    }
}

void ImGuiCanvas::DragStick(World& world, GameObject& canvas, Vec2 point) {
    auto* touch = canvas.GetComponent<TouchControlCanvas>();
    const RectTransform* base = touch ? touch->joystick.TryGet() : nullptr;
    Rect r;
    // Without a base or a place on screen there is nothing to measure the pointer against, so the
    // joystick keeps its position.
    if (!base || !UiLayout::ScreenRect(world, base->gameObject(), r)) return;
    touch->SetJoystick(TouchControlCanvas::StickAt(r, point));
}

// ---- Typing -----------------------------------------------------------------------

void ImGuiCanvas::BeginEdit(GameObject& object) {
    const InputField* field = object.GetComponent<InputField>();
    // Works on a copy: the field keeps its own text until EndEdit, which is what lets CancelEdit
    // drop the typing.
    edit_ = Edit{object.shared_from_this(), field->text(), field->characterLimit};
}

bool ImGuiCanvas::Editing() {
    // The lock below cannot give null after this check, unless the object is destroyed in between
    // on another thread.
    if (edit_.field.expired()) return false;
    if (IsUsableField(edit_.field.lock().get())) return true;
    edit_ = Edit{};  // the field went away or was switched off: typing ends with nothing sent
    return false;
}

void ImGuiCanvas::Type(const std::string& utf8) {
    if (!Editing()) return;
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    size_t count = Utf8Length(edit_.text);
    while (p < end) {
        const size_t n = CharBytes(p, end);
        const bool control = n == 1 && static_cast<unsigned char>(*p) < 0x20;
        if (!control) {
            // The limit counts characters, not bytes, and zero or less means none. With a limit of
            // 3 and "né" present, typing "xy" adds x and stops at y.
            if (edit_.limit > 0 && count >= size_t(edit_.limit)) break;
            edit_.text.append(p, n);
            ++count;
        }
        p += n;
    }
}

// Takes off a whole character: the continuation bytes first, then the byte that leads them. "né"
// loses A9 and then C3, leaving "n".
void ImGuiCanvas::Backspace() {
    if (!Editing() || edit_.text.empty()) return;
    while (!edit_.text.empty() && (static_cast<unsigned char>(edit_.text.back()) & 0xC0) == 0x80) edit_.text.pop_back();
    if (!edit_.text.empty()) edit_.text.pop_back();
}

void ImGuiCanvas::EndEdit(World& world) {
    // Sent only if the field can still be used; the edit is cleared in either case, so calling
    // this with nothing being edited does nothing.
    if (Editing()) UiInput::Of(world).Type(*edit_.field.lock(), edit_.text);
    edit_ = Edit{};
}

// Nothing is sent, so the field keeps the text it had before typing began.
void ImGuiCanvas::CancelEdit() { edit_ = Edit{}; }

}  // namespace gw
