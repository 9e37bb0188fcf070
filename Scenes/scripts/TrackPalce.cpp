/*
 * Gives the scene one operation, which moves this object to the top of the hierarchy.
 */
#include "Scenes/scripts/TrackPalce.h"

namespace groundworks {

void TrackPalce::TrackPalace() { transform().SetParent(nullptr, true); }

GW_REGISTER(TrackPalce) { type.Op("TrackPalace", &TrackPalce::TrackPalace); }

}  // namespace groundworks
