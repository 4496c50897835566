// ABKeep: the authored description of one A/B setting (one entry of ABMan's list) and the
// values the test panel offers for it.
#pragma once

#include "engine/core/Reflect.h"
#include "tobrinsdk/HardAB.h"

#include <memory>
#include <string>
#include <vector>

namespace TobrinSDK {

// A value a setting may take, with a label for testers (may be empty: the value is shown).
struct ABDisplayDefinitions {
    std::string value;
    std::string significance;

    static void Reflect(engine::TypeBuilder<ABDisplayDefinitions>& t);
};

struct ABKeep {
    std::string title; // the setting's key (stored as "AB_KEY_<title>")
    ABtype ab_type{};
    bool disable_iOS = false;     // no setting is made on iOS
    bool disable_Android = false; // no setting is made on the other platforms
    bool isVolatile = false;
    std::string editorDefaultValue; // the editor's preview value; never stored
    std::vector<ABDisplayDefinitions> displayDefinitions;
    // Made by ABMan from the fields above; not authored, shared by the copies of the entry.
    std::shared_ptr<HardAB> hardAB;

    static void Reflect(engine::TypeBuilder<ABKeep>& t);
};

} // namespace TobrinSDK
