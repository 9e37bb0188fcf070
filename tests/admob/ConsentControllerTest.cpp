// The consent check at start-up: one information refresh, then the form when required,
// with every outcome in the log and none of them touching the ads.
#include "AdmobAdManager/GoogleMobileAdsConsentController.h"
#include "tests/admob/AdmobFixture.h"

namespace gw::test {
namespace {

using groundworks::GoogleMobileAdsConsentController;

// Both line lists are compared whole and in order, so one extra line at either level fails the
// case as surely as a missing one.
struct ConsentCase {
    const char* name;
    consent::ConsentSettings settings;
    std::vector<std::string> normal;
    std::vector<std::string> errors;
    int formsShown;
};
void PrintTo(const ConsentCase& c, std::ostream* out) { *out << c.name; }

consent::ConsentSettings Settings(bool required, std::string updateError = {}, std::string formError = {}) {
    consent::ConsentSettings s;
    s.required = required;
    s.updateError = std::move(updateError);
    s.formError = std::move(formError);
    return s;
}

class ConsentControllerTest : public AdmobFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentControllerTest, RefreshesThenShowsTheFormIfRequiredAndLogsTheOutcome) {
    const ConsentCase& c = GetParam();
    consent::ConsentService& service = consent::ConsentService::Instance();
    // The settings go in before the controller is added, so the check it makes when it starts
    // already runs under this case.
    service.Configure(c.settings);
    world.CreateObject("Consent").AddComponent<GoogleMobileAdsConsentController>();
    Seconds(1);

    EXPECT_EQ(Lines(LogLevel::Normal), c.normal);
    EXPECT_EQ(Lines(LogLevel::Error), c.errors);
    EXPECT_EQ(service.FormsShown(), c.formsShown);
    // Stops the test here if no refresh was made, because the next line dereferences the recorded
    // parameters.
    ASSERT_TRUE(service.LastParameters());
    EXPECT_FALSE(service.LastParameters()->tagForUnderAgeOfConsent);
    EXPECT_TRUE(net.RequestLog().empty()) << "the consent check neither starts nor gates the ads";
}

// "Consent form Required" is expected whenever the refresh succeeds, even if no form is needed, so
// only the count of forms shown tells the first two cases apart. A failed refresh ends the check
// before that line, while a failed form comes after it and counts as not shown.
INSTANTIATE_TEST_SUITE_P(
    Paths, ConsentControllerTest,
    ::testing::Values(
        ConsentCase{"NotRequired", Settings(false), {"Consent form Required"}, {}, 0},
        ConsentCase{"Required", Settings(true), {"Consent form Required"}, {}, 1},
        ConsentCase{"UpdateError", Settings(true, "no connection"), {}, {"Consent error 2: no connection"}, 0},
        ConsentCase{"FormError", Settings(true, "", "form broken"), {"Consent form Required"},
                    {"Consent error 4: form broken"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class ConsentOnceTest : public AdmobFixture {};

TEST_F(ConsentOnceTest, AsksOncePerStartOfItsObjectNotPerActivation) {
    GameObject& o = world.CreateObject("Consent");
    o.AddComponent<GoogleMobileAdsConsentController>();
    // The first check has to finish here, so that a second log line could come only from the
    // object being switched off and on.
    Seconds(1);
    o.SetActive(false);
    o.SetActive(true);
    Seconds(1);
    EXPECT_EQ(Log::CountContaining("Consent form Required"), 1);
}

}  // namespace
}  // namespace gw::test
