/*
 * Runs a repair point in two separate sequences: entering leads to the button after a delay, and
 * using the button leads to the progress bar and then the next point. Leaving only hides things
 * and stops neither sequence.
 */
#include "Scenes/scripts/SpannerController.h"

#include "platform/physics/Collider.h"

namespace groundworks {

void SpannerController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Animal")) return;
    StartSequence(SpannerScene());
}

void SpannerController::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Animal")) return;
    SpannerButton->SetActive(false);
    ProgressBar->SetActive(false);
}

// Each use starts its own progress sequence: the work is not cut short by leaving.
void SpannerController::SpannerManFunction() {
    // Fires the animator trigger once; the bar's timing comes from the constants, not from the
    // animation's length.
    SpannerMan->SetTrigger("spanner");
    ProgressBar->SetActive(true);
    StartSequence(ShowProgressBar());
}

Sequence SpannerController::SpannerScene() {
    const auto keep = shared_from_this();
    co_await Wait(kButtonDelay);
    SpannerButton->SetActive(true);
}

// The next point appears 5 + 4 = 9 game seconds after the button is used, wherever the worker is
// by then.
Sequence SpannerController::ShowProgressBar() {
    const auto keep = shared_from_this();
    co_await Wait(kProgressSeconds);
    ProgressBar->SetActive(false);
    co_await Wait(kRevealDelay);
    SpannerNextPoint->SetActive(true);
}

GW_REGISTER(SpannerController) {
    type.Field("SpannerMan", &SpannerController::SpannerMan)
        .Field("SpannerButton", &SpannerController::SpannerButton)
        .Field("ProgressBar", &SpannerController::ProgressBar)
        .Field("SpannerNextPoint", &SpannerController::SpannerNextPoint)
        .Op("SpannerManFunction", &SpannerController::SpannerManFunction);
}

}  // namespace groundworks
