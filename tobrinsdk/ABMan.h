// ABMan: the A/B settings module. It makes one HardAB per authored entry (AB_entries) on
// first use and answers the game's typed reads; it reports ready at once at start-up (no
// remote source is asked in this system). The test panel (TestABController) lets testers force
// the values of QA builds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tobrinsdk/ABKeep.h"
#include "tobrinsdk/ITobrinInitiatable.h"
#include "tobrinsdk/LogLevel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TobrinSDK {

class ABMan final : public engine::Component, public ITobrinInitiatable {
    PP_COMPONENT(ABMan, engine::Component)

    static constexpr std::string_view COLOR_CODE = "22AA22";

    LogLevel loglevel = LogLevel::Important;
    std::vector<ABKeep> AB_entries; // authored, one per setting

    // The module (set when it wakes); null before.
    static ABMan* Instance() { return instance_.get(); }

    // The settings by type, made from AB_entries on the first read (which also sets HardAB's
    // log colour and level). An entry disabled for this platform makes none; a second entry
    // of a type already made is warned about and skipped.
    const std::map<ABtype, std::shared_ptr<HardAB>>& allSettings();

    // The setting of `type`; null without a module or without a setting of that type.
    static HardAB* GetABAccess(ABtype type);
    // The typed reads; the kind's zero value without a setting (and an error without a module).
    static std::int32_t GetValue_Int(ABtype type);
    static float GetValue_Float(ABtype type);
    static bool GetValue_Bool(ABtype type);
    static std::string GetValue_String(ABtype type);

    // The entries that have a setting on this platform, each with its hardAB (the test panel's rows).
    std::vector<ABKeep> ActiveEntries();

    void InitializeSuperEarly(bool hasConsent, ReadyCallback onModuleReadyToUse) override;
    std::string_view LogColorCode() const override { return COLOR_CODE; }
    bool IsReady() const override { return isReady_; }
    void SetIsReady(bool value) override { isReady_ = value; }
    void ForceDisableLogs() override { loglevel = LogLevel::None; }

    void Awake() override;

    static void ResetForTests() { instance_.reset(); }

    static void Reflect(engine::TypeBuilder<ABMan>& t);

private:
    void MakeSettings();
    static HardAB* Setting(ABtype type, bool reportMissingModule);

    std::optional<std::map<ABtype, std::shared_ptr<HardAB>>> _allSettings;
    bool isReady_ = false;

    static inline engine::Ref<ABMan> instance_;
};

} // namespace TobrinSDK
