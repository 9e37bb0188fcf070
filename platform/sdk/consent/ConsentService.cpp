/*
 * Keeps the player's consent decision and plays the part of the consent form. Update works out the
 * status after a delay, and LoadAndShowIfRequired depends on it: it reports an error until an
 * update has succeeded, then shows a form only for a Required status. The answer comes from the
 * settings or, in interactive mode, from AnswerForm, and Record keeps it in memory and in a file
 * when a folder is set. Callbacks wait in a queue that Tick runs, so they do not run inside the
 * call that was given them.
 */
#include "platform/sdk/consent/ConsentService.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/PrivateFiles.h"
#include "platform/sdk/SettingsJson.h"

namespace gw::consent {

namespace {

constexpr const char* kStoreFile = "consent.json";

FormError MakeError(FormErrorCode code, std::string message) {
    return {static_cast<int>(code), std::move(message)};
}

// A damaged decision file is kept for inspection under a free ".damaged" name.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = path + ".damaged";
    // Earlier damaged copies are not overwritten: if "consent.json.damaged" exists,
    // "consent.json.damaged-2" is tried next, then "-3".
    for (int n = 2; fs::exists(target); ++n) target = path + ".damaged-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    // An empty result tells the caller that the file could not be moved.
    return ec ? std::string() : target;
}

// Why the stored JSON is not a decision, or empty.
std::string ProblemWith(const std::optional<sdk::Json>& json) {
    if (!json) return "not valid JSON";
    // The order matters: the key must be known to exist before a const Json is indexed with it.
    if (!json->is_object() || !json->contains("status") ||
        (*json)["status"] != StatusName(ConsentStatus::Obtained))
        return "no obtained status";
    if (!json->contains("personalisedAds") || !(*json)["personalisedAds"].is_boolean())
        return "no personalisedAds answer";
    return {};
}

}  // namespace

ConsentService& ConsentService::Instance() {
    static ConsentService service;
    return service;
}

void ConsentService::Update(const ConsentRequestParameters& parameters, Callback done) {
    lastParameters_ = parameters;
    // A failed update leaves status_ and updated_ alone, so the result of an earlier successful
    // one still holds.
    if (!settings_.updateError.empty()) {
        Deliver(settings_.latency, std::move(done),
                MakeError(FormErrorCode::InfoUpdateFailed, settings_.updateError));
        return;
    }
    queue_.Post(now_ + settings_.latency, [this, parameters, done = std::move(done)] {
        // The file is read again at each update and replaces the decision in memory; without a
        // folder the one in memory stands.
        if (!folder_.empty()) ReadStoredDecision();
        status_ = Decide(parameters);
        // The status is set before `done` runs, so that callback can ask for the form straight
        // away.
        updated_ = true;
        if (done) done(std::nullopt);
    });
}

ConsentStatus ConsentService::Decide(const ConsentRequestParameters& parameters) const {
    // The under-age tag comes first and outweighs even a stored decision.
    if (parameters.tagForUnderAgeOfConsent) return ConsentStatus::NotRequired;
    // This asks whether there is an answer, not what it was: a refusal of personalised ads also
    // counts as Obtained.
    if (decision_) return ConsentStatus::Obtained;
    return settings_.required ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

void ConsentService::LoadAndShowIfRequired(Callback dismissed) {
    if (!updated_) {
        Deliver(
            0, std::move(dismissed),
            MakeError(FormErrorCode::NotUpdated, "Consent information has not been updated yet."));
    } else if (status_ != ConsentStatus::Required) {
        Deliver(0, std::move(dismissed), std::nullopt);
    } else if (!settings_.formError.empty()) {
        Deliver(0, std::move(dismissed),
                MakeError(FormErrorCode::FormLoadFailed, settings_.formError));
    } else if (pending_) {
        Deliver(0, std::move(dismissed),
                MakeError(FormErrorCode::FormAlreadyShowing, "A consent form is already showing."));
    } else if (interactive_) {
        ++formsShown_;
        // Nothing is queued here; the callback is held until AnswerForm passes it on.
        pending_ = PendingForm{now_};
        pendingCallback_ = std::move(dismissed);
    } else {
        ++formsShown_;
        // The answer is captured now, so settings loaded before the next Tick do not change it.
        queue_.Post(now_, [this, accept = settings_.accept, dismissed = std::move(dismissed)] {
            Record(accept);
            if (dismissed) dismissed(std::nullopt);
        });
    }
}

bool ConsentService::AnswerForm(bool acceptPersonalisedAds) {
    if (!pending_) return false;
    // The form is gone at once, so a second answer before the next Tick returns false, while the
    // status changes only when the queued step runs.
    pending_.reset();
    queue_.Post(now_, [this, acceptPersonalisedAds, dismissed = std::move(pendingCallback_)] {
        Record(acceptPersonalisedAds);
        if (dismissed) dismissed(std::nullopt);
    });
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    pendingCallback_ = nullptr;
    return true;
}

// Even a delay of 0 goes through the queue and waits for a Tick. With the clock at 5 and a delay
// of 0.2, the callback falls due at 5.2.
void ConsentService::Deliver(double delay, Callback callback, std::optional<FormError> error) {
    queue_.Post(now_ + delay, [callback = std::move(callback), error = std::move(error)] {
        if (callback) callback(error);
    });
}

bool ConsentService::CanRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

void ConsentService::Tick(double realNowSeconds) {
    // The clock moves first, so that work posted by a callback during this run is timed from the
    // new moment.
    now_ = realNowSeconds;
    queue_.RunDue(now_);
}

bool ConsentService::LoadSettings(const std::string& path) {
    std::string error;
    std::optional<sdk::Json> json = sdk::ReadJsonFile(path, error);
    // The parser takes text, so the JSON is dumped again; `error` holds the reason from whichever
    // step failed.
    std::optional<ConsentSettings> settings =
        json ? ParseConsentSettings(json->dump(), error) : std::nullopt;
    if (!settings) {
        Log::Error("Consent: settings file \"" + path + "\" " + error +
                   "; using the default settings");
        settings_ = ConsentSettings{};
        return false;
    }
    settings_ = *settings;
    return true;
}

void ConsentService::SetDataFolder(const std::string& folder) {
    folder_ = folder;
    // A decision from the previous folder must not carry over to the new one.
    decision_.reset();
    if (!folder_.empty()) ReadStoredDecision();
    // Once an update has succeeded its status stands, and a change of folder does not alter it
    // until the next update.
    if (!updated_) status_ = decision_ ? ConsentStatus::Obtained : ConsentStatus::Unknown;
}

std::optional<PendingForm> ConsentService::Pending() const {
    return pending_;
}

std::string ConsentService::StorePath() const {
    return (std::filesystem::path(folder_) / kStoreFile).string();
}

void ConsentService::ReadStoredDecision() {
    const std::string path = StorePath();
    // A missing file is the normal state before a first answer, so it is not logged.
    if (!std::filesystem::exists(path)) {
        decision_.reset();
        return;
    }
    std::string error;
    std::optional<sdk::Json> json = sdk::ReadJsonFile(path, error);
    const std::string problem = ProblemWith(json);
    if (problem.empty()) {
        decision_ = (*json)["personalisedAds"].get<bool>();
        return;
    }
    decision_.reset();
    const std::string movedTo = MoveAside(path);
    Log::Error("Consent: stored decision \"" + path + "\" is damaged (" + problem + "); " +
               (movedTo.empty() ? "left in place" : "moved to \"" + movedTo + "\"") +
               ", asking again");
}

// Memory is updated first, so the answer holds for this run even if storing it fails. The file is
// written under a temporary name and then renamed, so a failure reported along the way leaves the
// previous decision file in place.
void ConsentService::Record(bool acceptPersonalisedAds) {
    decision_ = acceptPersonalisedAds;
    status_ = ConsentStatus::Obtained;
    if (folder_.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec = CreatePrivateFolders(folder_);
    const std::string path = StorePath();
    const std::string temporary = path + ".tmp";
    std::error_code leftover;
    fs::remove(temporary, leftover);  // from an earlier run, whatever its mode
    CreatePrivateFile(temporary);
    {
        // The stream's scope ends before the rename, so the text is flushed and the file closed by
        // then.
        std::ofstream out(temporary, std::ios::trunc);
        out << sdk::Json{{"status", StatusName(ConsentStatus::Obtained)},
                         {"personalisedAds", acceptPersonalisedAds}}
                   .dump()
            << '\n';
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temporary, path, ec);
    if (ec)
        Log::Error("Consent: cannot store the decision in \"" + path + "\" (" + ec.message() +
                   "); it lasts for this run only");
}

void ConsentService::ClearStoredDecision() {
    decision_.reset();
    status_ = ConsentStatus::Unknown;
    // The form is refused again until another Update succeeds.
    updated_ = false;
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(StorePath(), ec);
}

void ConsentService::Reset() {
    settings_ = ConsentSettings{};
    now_ = 0;
    updated_ = false;
    lastParameters_.reset();
    pending_.reset();
    pendingCallback_ = nullptr;
    formsShown_ = 0;
    queue_.Clear();
    // This comes last because it needs updated_ to be false: the status then becomes Obtained if
    // the folder holds a valid decision, otherwise Unknown. Without a folder the decision is
    // forgotten.
    SetDataFolder(folder_);
}

}  // namespace gw::consent
