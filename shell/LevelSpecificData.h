// LevelSpecificData: a level's theme number, authored on the level scene for interface code.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

class LevelSpecificData : public engine::Component {
    PP_COMPONENT(LevelSpecificData, engine::Component)

    std::int32_t themeID = 0;

    static void Reflect(engine::TypeBuilder<LevelSpecificData>& t);
};
