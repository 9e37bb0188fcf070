/*
 * Hands an event name, alone or with the text parameters the header's templates have built,
 * straight to the analytics SDK.
 */
#include "AdmobAdManager/firebaseAnalyticsLogEvent.h"

namespace groundworks {

void firebaseAnalyticsLogEvent::logEvent(const std::string& eventToLog) {
    analytics::Analytics::LogEvent(eventToLog);
}

void firebaseAnalyticsLogEvent::Send(const std::string& eventName,
                                     const std::vector<analytics::Parameter>& parameters) {
    analytics::Analytics::LogEvent(eventName, parameters);
}

}  // namespace groundworks
