// WindSetting: an authored record of a wind gust (kind, chance, strength and duration with
// their random spread). The peel bin carries lists of them for authored content.
#pragma once

#include "engine/core/Reflect.h"

#include <cstdint>
#include <string>

enum class WindType : std::int32_t { BREEZE = 0, LIGHT = 1, HEAVY = 2, GUST = 3 };

// The enumerator's name ("BREEZE"), or "" for a value outside the enumeration.
const char* WindTypeName(WindType type);

class WindSetting {
public:
    WindType type = WindType::BREEZE;
    float chance = 1.0f;
    float forceStrength = 1.0f;
    float strengthDeviation = 0.0f; // percent
    float duration = 0.5f;          // seconds
    float durationDeviation = 20.0f; // percent

    std::string name() const { return WindTypeName(type); }
    // forceStrength randomised by up to strengthDeviation percent either way.
    float GetNextForceStrength() const;
    // duration randomised by up to durationDeviation percent either way.
    float GetNextDuration() const;

    static void Reflect(engine::TypeBuilder<WindSetting>& t);
};
