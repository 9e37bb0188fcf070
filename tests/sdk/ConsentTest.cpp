// The consent stand-in driven the way the game's start-up controller drives it: refresh the
// information, then load and show the form if required; decisions stored between launches.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace gw::consent {
namespace {

// Runs the consent flow in two stages, an information update and then a form, both answered from
// ConsentService::Tick and not inside the call. StartUp chains the second request from the first
// one's callback, and the callbacks record what happened in outcome. Decisions are stored in
// consent.json in the data folder, and Reset plays the part of a new launch by reading that file
// again. The service is shared, so the fixture restores it around each test.
class ConsentTest : public ::testing::Test {
  protected:
    ConsentService& service = ConsentService::Instance();
    std::filesystem::path folder;
    std::vector<std::string> outcome;  // what the callbacks reported, in order

    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearCapture();
        folder = sdktest::ScratchFolder();
        service.SetInteractive(false);
        // The folder is set before Reset because Reset loads the stored decision from it.
        service.SetDataFolder(folder.string());
        service.Reset();
    }
    void TearDown() override {
        // Detached before Reset, so that a decision stored by this test is not loaded again.
        service.SetDataFolder("");
        service.SetInteractive(false);
        service.Reset();
        std::filesystem::remove_all(folder);
    }

    // The start-up flow: update, and on success ask for the form if required.
    void StartUp(bool underAge = false) {
        ConsentRequestParameters parameters;
        parameters.tagForUnderAgeOfConsent = underAge;
        ConsentInformation::Update(parameters, [this](std::optional<FormError> error) {
            if (error) {
                outcome.push_back("update failed: " + error->ToString());
                // Stops here so that a failed update leaves one entry and asks for no form.
                return;
            }
            outcome.push_back("updated");
            // This request is made while a Tick is answering the update, so its own answer can
            // need further ticks.
            ConsentForm::LoadAndShowConsentFormIfRequired(
                [this](std::optional<FormError> formError) {
                    outcome.push_back(formError ? "form failed: " + formError->ToString()
                                                : "dismissed");
                });
        });
    }
    void Run() {
        // Ticks at 0, 0.25, 0.5, 0.75 and 1. Quarters are exact in binary, so the last step is not
        // lost to rounding. Time starts at 0 on each call; the test that runs twice calls Reset in
        // between.
        for (double t = 0; t <= 1.0; t += 0.25) service.Tick(t);
    }
    // Replaces the settings as a whole; fields not named here return to their defaults. With both
    // error texts left out, the update and the form succeed.
    void Configure(bool required, std::string updateError = "", std::string formError = "") {
        ConsentSettings settings;
        settings.required = required;
        settings.updateError = std::move(updateError);
        settings.formError = std::move(formError);
        service.Configure(settings);
    }
};

TEST_F(ConsentTest, NotRequiredDismissesWithoutAForm) {
    StartUp();
    EXPECT_TRUE(outcome.empty()) << "nothing is answered inside the call";
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    Run();
    EXPECT_EQ(outcome, (std::vector<std::string>{"updated", "dismissed"}));
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
    // Ads are allowed without any decision when consent is not required.
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    EXPECT_EQ(service.FormsShown(), 0);
    EXPECT_FALSE(service.LastParameters()->tagForUnderAgeOfConsent);
}

TEST_F(ConsentTest, RequiredAsksOnceAndASecondLaunchUsesTheStoredDecision) {
    Configure(true);
    StartUp();
    Run();
    EXPECT_EQ(outcome, (std::vector<std::string>{"updated", "dismissed"}));
    EXPECT_EQ(service.FormsShown(), 1);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(sdktest::ReadLines(folder / "consent.json"),
              std::vector<std::string>{R"({"personalisedAds":true,"status":"Obtained"})"});

    service.Reset();  // the next launch
    Configure(true);
    // Already Obtained before any update, because Reset read the file written by the first launch.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    outcome.clear();
    StartUp();
    Run();
    EXPECT_EQ(outcome, (std::vector<std::string>{"updated", "dismissed"}));
    // Reset also cleared the count. The stored decision answers the request, and the dismissal
    // callback still runs.
    EXPECT_EQ(service.FormsShown(), 0);
    EXPECT_EQ(service.Decision(), true);
}

TEST_F(ConsentTest, AFailedUpdateReportsItsErrorAndAsksForNoForm) {
    Configure(true, "network unreachable");
    bool succeeded = false;
    std::optional<FormError> failure;
    // This overload takes separate success and failure callbacks; a failed update must call the
    // second one only.
    ConsentInformation::Update(
        {}, [&] { succeeded = true; }, [&](const FormError& e) { failure = e; });
    Run();
    EXPECT_FALSE(succeeded);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errorCode, int(FormErrorCode::InfoUpdateFailed));
    EXPECT_EQ(failure->ToString(), "Consent error 2: network unreachable");
    EXPECT_EQ(service.FormsShown(), 0);
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
}

TEST_F(ConsentTest, AFormErrorReachesTheDismissalCallback) {
    Configure(true, "", "form unavailable");
    StartUp();
    Run();
    EXPECT_EQ(outcome, (std::vector<std::string>{
                           "updated", "form failed: Consent error 4: form unavailable"}));
    // The update succeeded and set Required; the failed form leaves that status and stores no
    // decision.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(std::filesystem::exists(folder / "consent.json"));
}

TEST_F(ConsentTest, AFormAskedForBeforeAnUpdateFails) {
    std::optional<FormError> error;
    // The missing update is reported through the callback, like other form errors.
    ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { error = e; });
    Run();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, int(FormErrorCode::NotUpdated));
}

TEST_F(ConsentTest, AnUnderAgeTagNeedsNoForm) {
    Configure(true);
    // The tag outweighs the required setting configured above.
    StartUp(true);
    Run();
    EXPECT_EQ(outcome, (std::vector<std::string>{"updated", "dismissed"}));
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_EQ(service.FormsShown(), 0);
}

TEST_F(ConsentTest, AnInteractiveFormWaitsForThePlayersAnswer) {
    Configure(true);
    // Without this the form is answered from the settings; with it the form stays pending through
    // all of Run.
    service.SetInteractive(true);
    StartUp();
    Run();
    EXPECT_EQ(outcome, (std::vector<std::string>{"updated"}));
    ASSERT_TRUE(service.Pending());
    EXPECT_TRUE(service.AnswerForm(false));
    EXPECT_FALSE(service.AnswerForm(true)) << "one answer per form";
    // AnswerForm only records the answer; the callback waits for the next Tick.
    EXPECT_EQ(outcome.size(), 1u);
    // Later than the last time used by Run, which is 1.
    service.Tick(2);
    EXPECT_EQ(outcome, (std::vector<std::string>{"updated", "dismissed"}));
    // A refusal also counts as Obtained: the status says that an answer exists, Decision says
    // which one.
    EXPECT_EQ(service.Decision(), false);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentTest, ADamagedStoredDecisionIsMovedAsideAndAskedAgain) {
    sdktest::WriteFile(folder / "consent.json", "{not json");
    // The Reset in SetUp ran before this file existed, so a second one is needed to read it.
    service.Reset();
    EXPECT_EQ(Log::CountContaining("Consent: stored decision"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "consent.json.damaged"));
    Configure(true);
    StartUp();
    Run();
    EXPECT_EQ(service.FormsShown(), 1);
    // Still 1: the complete flow did not report the damaged file again.
    EXPECT_EQ(Log::CountContaining("Consent: stored decision"), 1);
    EXPECT_EQ(service.Decision(), true);
}

TEST_F(ConsentTest, WithoutADataFolderTheDecisionLastsOneRun) {
    service.SetDataFolder("");
    Configure(true);
    StartUp();
    Run();
    EXPECT_EQ(service.FormsShown(), 1);
    service.Reset();
    // Decision is empty here, which differs from a stored refusal; that would compare equal to
    // false.
    EXPECT_FALSE(service.Decision());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace gw::consent
