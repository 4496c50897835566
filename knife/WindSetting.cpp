// Wind gust records.
#include "knife/WindSetting.h"

#include "drav/Handy.h"
#include "engine/core/FieldCodec.h"

// Names wind types and draws randomised strengths and durations for a gust. Both getters leave the
// record unchanged, so repeated calls start from the same authored values.
const char* WindTypeName(WindType type) {
    switch (type) {
    case WindType::BREEZE: return "BREEZE";
    case WindType::LIGHT: return "LIGHT";
    case WindType::HEAVY: return "HEAVY";
    case WindType::GUST: return "GUST";
    }
    return "";
}

float WindSetting::GetNextForceStrength() const {
    return DRAV::Handy::Deviate(forceStrength, strengthDeviation / 100.0f);
}

float WindSetting::GetNextDuration() const {
    return DRAV::Handy::Deviate(duration, durationDeviation / 100.0f);
}

void WindSetting::Reflect(engine::TypeBuilder<WindSetting>& t) {
    t.Field<&WindSetting::type>("type")
        .Field<&WindSetting::chance>("chance")
        .Field<&WindSetting::forceStrength>("forceStrength")
        .Field<&WindSetting::strengthDeviation>("strengthDeviation")
        .Field<&WindSetting::duration>("duration")
        .Field<&WindSetting::durationDeviation>("durationDeviation");
}
