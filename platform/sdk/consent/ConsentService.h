// ConsentService: the consent stand-in behind ConsentInformation and ConsentForm.
//
// Provides: information updates and form requests answered from ConsentSettings, with
// injected update and form errors; the player's decision stored in "consent.json" in the
// data folder, so a later launch does not ask again; a headless answer at once, or a
// pending form that a windowed host shows and answers (SetInteractive).
// Leaves out: regions and debug geography, privacy-options forms, consent strings for
// ad partners, network failures other than the injected ones.
// Every callback runs from Tick, never inside the call that caused it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/DueQueue.h"
#include "platform/sdk/consent/ConsentSettings.h"
#include "platform/sdk/consent/ConsentTypes.h"

namespace gw::consent {

/// A consent form waiting for the player (interactive mode only).
struct PendingForm {
    double shownAt = 0;  // real seconds (consent clock) when it was asked for
};

class ConsentService {
  public:
    using Callback = std::function<void(std::optional<FormError>)>;

    static ConsentService& Instance();

    // --- Behind ConsentInformation and ConsentForm ---------------------------------
    void Update(const ConsentRequestParameters& parameters, Callback done);
    void LoadAndShowIfRequired(Callback dismissed);
    ConsentStatus Status() const { return status_; }
    /// Obtained or not required.
    bool CanRequestAds() const;

    // --- What the engine and hosts call --------------------------------------------
    /// Delivers every callback due by `realNowSeconds`.
    void Tick(double realNowSeconds);
    void Configure(const ConsentSettings& settings) { settings_ = settings; }
    /// Reads settings from a JSON file; a bad file is one logged error and the defaults.
    bool LoadSettings(const std::string& path);
    const ConsentSettings& Settings() const { return settings_; }
    /// Where the decision is kept; empty keeps it for this run only. Reads a stored one.
    void SetDataFolder(const std::string& folder);
    const std::string& DataFolder() const { return folder_; }
    /// Windowed hosts: forms wait for AnswerForm instead of taking the headless answer.
    void SetInteractive(bool on) { interactive_ = on; }
    std::optional<PendingForm> Pending() const;
    /// The player's answer to the pending form; false when none is pending.
    bool AnswerForm(bool acceptPersonalisedAds);
    /// Whether personalised ads were accepted, once the player has decided.
    std::optional<bool> Decision() const { return decision_; }
    /// Forgets the decision, on disk too, so the next update asks again.
    void ClearStoredDecision();
    /// The parameters of the latest Update, if any.
    const std::optional<ConsentRequestParameters>& LastParameters() const {
        return lastParameters_;
    }
    /// Forms put before the player since Reset (answered headless or left pending).
    int FormsShown() const { return formsShown_; }
    std::size_t PendingCount() const { return queue_.Size(); }
    /// Back to app start: defaults, nothing pending, the stored decision read again.
    /// The data folder and interactive mode stay.
    void Reset();

  private:
    ConsentService() = default;
    ConsentStatus Decide(const ConsentRequestParameters& parameters) const;
    void Record(bool acceptPersonalisedAds);
    void ReadStoredDecision();
    std::string StorePath() const;
    void Deliver(double delay, Callback callback, std::optional<FormError> error);

    ConsentSettings settings_;
    std::string folder_;
    bool interactive_ = false;
    double now_ = 0;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    std::optional<bool> decision_;
    std::optional<ConsentRequestParameters> lastParameters_;
    std::optional<PendingForm> pending_;
    Callback pendingCallback_;
    int formsShown_ = 0;
    sdk::DueQueue queue_;
};

}  // namespace gw::consent
