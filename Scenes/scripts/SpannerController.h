// SpannerController: a repair point for the walking worker. Standing in it brings up the
// spanner button after 1 s; using the button plays the spanner work with a progress bar
// for 5 s and reveals the next point 4 s after that. The point stays and can be used again.
#pragma once

#include "Scenes/scripts/Game.h"
#include "platform/packages/Animator.h"

namespace groundworks {

class SpannerController : public Script {
    GW_TYPE(SpannerController)
public:
    static constexpr double kButtonDelay = 1;     // game seconds from entering to the button
    static constexpr double kProgressSeconds = 5;  // game seconds the progress bar shows
    static constexpr double kRevealDelay = 4;      // game seconds from the bar gone to the next point

    Ref<Animator> SpannerMan;           // the figure doing the work; trigger "spanner"
    Ref<GameObject> SpannerButton;      // the on-screen spanner button
    Ref<GameObject> ProgressBar;        // the work's progress bar
    Ref<GameObject> SpannerNextPoint;   // revealed once the work is done

    /// The worker ("Animal"): starts SpannerScene.
    void OnTriggerEnter(Collider& other) override;
    /// The worker leaving: button and bar hidden (a running SpannerScene still shows the button).
    void OnTriggerExit(Collider& other) override;
    /// The spanner button: plays the work, shows the bar and starts ShowProgressBar.
    void SpannerManFunction();

private:
    /// 1 s, then the spanner button.
    Sequence SpannerScene();
    /// 5 s of bar, then 4 s more, then the next point.
    Sequence ShowProgressBar();
};

}  // namespace groundworks
