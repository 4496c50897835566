// The A/B settings module.
#include "tobrinsdk/ABMan.h"

#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace TobrinSDK {

// Turns the authored A/B entries into HardAB settings and answers typed reads from them. The
// settings are made lazily: the first call of allSettings() runs MakeSettings(), and later calls
// return the same map. The static reads go through Setting(), which needs instance_, set by
// Awake() or InitializeSuperEarly().
PP_DEFINE_TYPE_NAMED(ABMan, "TobrinSDK.ABMan")

void ABMan::Reflect(engine::TypeBuilder<ABMan>& t) {
    t.Field<&ABMan::loglevel>("loglevel").Field<&ABMan::AB_entries>("AB_entries");
}

namespace {

bool DisabledHere(const ABKeep& keep) {
    const bool ios = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    return ios ? keep.disable_iOS : keep.disable_Android;
}

} // namespace

void ABMan::Awake() { instance_ = this; }

const std::map<ABtype, std::shared_ptr<HardAB>>& ABMan::allSettings() {
    if (!_allSettings) {
        // These statics are set before the first HardAB is constructed. loglevel is copied only on
        // this first read, so a later change to it is not passed on from here.
        HardAB::logColorCode = std::string(COLOR_CODE);
        HardAB::ActiveLogLevel = loglevel;
        MakeSettings();
    }
    return *_allSettings;
}

void ABMan::MakeSettings() {
    // The map exists before the loop starts, so a list with no usable entry still counts as made
    // and is not walked again.
    _allSettings.emplace();
    for (ABKeep& keep : AB_entries) {
        if (DisabledHere(keep)) continue;
        if (keep.title.empty()) {
            engine::Log::Warning("A/B entry of type {0} has no title: skipped", static_cast<std::int32_t>(keep.ab_type));
            continue;
        }
        // The first entry of a type wins. A repeated one gets no hardAB here, so ActiveEntries()
        // leaves it out as well.
        if (_allSettings->contains(keep.ab_type)) {
            engine::Log::Warning("A/B entry '{0}' repeats type {1}: skipped", keep.title,
                                 static_cast<std::int32_t>(keep.ab_type));
            continue;
        }
        keep.hardAB = std::make_shared<HardAB>(keep.ab_type, keep.title, keep.editorDefaultValue, keep.isVolatile);
        _allSettings->emplace(keep.ab_type, keep.hardAB);
    }
}

std::vector<ABKeep> ABMan::ActiveEntries() {
    // MakeSettings() fills hardAB, so it must have run before the entries are tested below.
    allSettings();
    std::vector<ABKeep> out;
    for (const ABKeep& keep : AB_entries)
        if (keep.hardAB) out.push_back(keep);
    return out;
}

HardAB* ABMan::Setting(ABtype type, bool reportMissingModule) {
    ABMan* module = Instance();
    if (!module) {
        if (reportMissingModule) engine::Log::Error("AB testing instance not found");
        return nullptr;
    }
    const auto& settings = module->allSettings();
    const auto it = settings.find(type);
    // The pointer is borrowed: the map and the entry share ownership of the setting.
    return it == settings.end() ? nullptr : it->second.get();
}

HardAB* ABMan::GetABAccess(ABtype type) { return Setting(type, false); }

std::int32_t ABMan::GetValue_Int(ABtype type) {
    std::int32_t value = 0;
    if (HardAB* ab = Setting(type, true)) ab->GetValue(value);
    return value;
}

float ABMan::GetValue_Float(ABtype type) {
    float value = 0.0f;
    if (HardAB* ab = Setting(type, true)) ab->GetValue_float(value);
    return value;
}

bool ABMan::GetValue_Bool(ABtype type) {
    bool value = false;
    if (HardAB* ab = Setting(type, true)) ab->GetValue(value);
    return value;
}

std::string ABMan::GetValue_String(ABtype type) {
    std::string value;
    if (HardAB* ab = Setting(type, true)) ab->GetValue(value);
    return value;
}

void ABMan::InitializeSuperEarly(bool, ReadyCallback onModuleReadyToUse) {
    instance_ = this;
    if (onModuleReadyToUse) onModuleReadyToUse(*this);
    // Raised after the callback has returned, so the callback runs before this module marks itself
    // ready.
    isReady_ = true;
}

} // namespace TobrinSDK
