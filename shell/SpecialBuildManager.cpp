// The build manager: flavour queries, the debug texts and the single surviving instance.
#include "shell/SpecialBuildManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>

PP_DEFINE_TYPE(SpecialBuildManager)

void SpecialBuildManager::Reflect(engine::TypeBuilder<SpecialBuildManager>& t) {
    t.Field<&SpecialBuildManager::buildType>("buildType")
        .Field<&SpecialBuildManager::txt1>("txt1")
        .Field<&SpecialBuildManager::txt2>("txt2")
        .Field<&SpecialBuildManager::uiToggleButton>("uiToggleButton")
        .Field<&SpecialBuildManager::uilayer>("uilayer");
}

bool SpecialBuildManager::BuildIsOneOf(std::initializer_list<BuildType> types) {
    const SpecialBuildManager* m = instance.get();
    // The null test makes the answer false while no manager is alive, and the queries built on
    // this one inherit that.
    return m && std::find(types.begin(), types.end(), m->buildType) != types.end();
}

bool SpecialBuildManager::enableUIToggle() {
    return BuildIsOneOf({BuildType::KEST_MARKETING});
}

bool SpecialBuildManager::disableCoinReduction() {
    return BuildIsOneOf({BuildType::KEST_MARKETING, BuildType::KEST_QA});
}

bool SpecialBuildManager::allLevelUnlocked() {
    // Levels are unlocked in just the flavours where spending is free, so changing that list
    // changes both.
    return disableCoinReduction();
}

std::int32_t SpecialBuildManager::initialCoinBonus() {
    // disableCoinReduction() is false both without a manager and in production, so the missing
    // manager needs its own test: it gives 100, where a production manager gives 0.
    if (!instance) return 100;
    return disableCoinReduction() ? 5000 : 0;
}

bool SpecialBuildManager::enableABTestUI() {
    return BuildIsOneOf({BuildType::KEST_QA});
}

void SpecialBuildManager::Log1(const std::string& s) {
    if (instance && instance->txt1) instance->txt1->text += s;
}

void SpecialBuildManager::Log2(const std::string& s) {
    if (instance && instance->txt2) instance->txt2->text = s;
}

void SpecialBuildManager::OnUIToggleButton() {
    uiDisabled_ = !uiDisabled_;
}

void SpecialBuildManager::Awake() {
    // A later duplicate takes its whole object with it and returns at once, since nothing of this
    // component may be touched after that. The first manager stays in `instance`.
    if (instance && instance.get() != this) {
        engine::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    // Log1 appends, so authored placeholder text would stay in front of the log. Log2 replaces, so
    // txt2 needs no clearing.
    if (txt1) txt1->text.clear();
    engine::DontDestroyOnLoad(gameObject());
    // The engine has no authored click wiring, so the manager wires its own button.
    if (uiToggleButton) uiToggleButton->onClick.Subscribe(this, &SpecialBuildManager::OnUIToggleButton);
    // Log2 writes through `instance`, so this has to follow the assignment above.
    Log2("initialized");
}

void SpecialBuildManager::OnDestroy() {
    if (uiToggleButton) uiToggleButton->onClick.UnsubscribeAll(this);
}

void SpecialBuildManager::ResetForTests() {
    instance = nullptr;
    camdic.clear();
    uiDisabled_ = false;
}
