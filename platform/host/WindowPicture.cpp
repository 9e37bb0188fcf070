// The picture's saved settings in the window: shadows, anti-aliasing and the 3D scene's
// resolution scale, applied while the game runs. What the command line gave wins for
// that run; a setting never saved leaves what the window chose for its renderer.
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/host/DisplayKeys.h"
#include "platform/host/WindowHost.h"
#include "platform/render/gl/GlSceneRenderer.h"
#include "platform/store/PlayerPrefs.h"

namespace gw {

void WindowHost::ApplyPictureSettings() {
    if (!scene_) return;
    if (!settings_.shadows) {
        const std::string saved = PlayerPrefs::GetString(DisplayKeys::Shadows, "");
        if (const std::optional<ShadowQuality> q = ParseShadowQuality(saved); q && *q != scene_->shadowQuality())
            scene_->SetShadowQuality(*q);
    }
    if (settings_.msaa < 0 && !settings_.antiAliasing) {
        const std::string saved = PlayerPrefs::GetString(DisplayKeys::AntiAliasing, "");
        const DisplayKeys::AntiAliasingMode* mode = DisplayKeys::FindAntiAliasing(saved);
        if (!saved.empty() && saved != appliedAntiAliasing_) {
            if (!mode) Log::Error("Settings: no anti-aliasing '" + saved + "'; the window keeps its own");
            else if (mode->mode != antiAliasing_) SetAntiAliasing(mode->mode);
            appliedAntiAliasing_ = saved;
        }
    }
    if (settings_.renderScale <= 0) {
        const float saved = PlayerPrefs::GetFloat(DisplayKeys::RenderScale, -1);
        if (saved >= GlSceneRenderer::kMinScale && saved <= 1 && std::abs(saved - scene_->scale()) > 1e-4f)
            scene_->SetScale(saved);
    }
}

PictureDefaults WindowHost::Picture() const {
    if (!scene_) return {};
    return {scene_->shadowQuality(), antiAliasing_, scene_->scale()};
}

}  // namespace gw
