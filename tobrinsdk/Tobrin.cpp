// The SDK layer's start-up pass and the readiness routine.
#include "tobrinsdk/Tobrin.h"

#include "engine/content/BuildSettings.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tobrinsdk/StringDebug.h"
#include "tobrinsdk/TobrinSplash.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace TobrinSDK {
namespace {

// On the splash when there is one, else in the log.
void ShowProgress(float value) {
    if (TobrinSplash* splash = TobrinSplash::Instance())
        splash->SetProgress(value);
    else
        StringDebug::Log(fmt::format("Tobrin readiness: {0}", value), Tobrin::LogColorCode);
}

} // namespace

PP_DEFINE_TYPE_NAMED(Tobrin, "TobrinSDK.Tobrin")

void Tobrin::Reflect(engine::TypeBuilder<Tobrin>& t) {
    t.Field<&Tobrin::disableLogsForAllWrapper>("disableLogsForAllWrapper")
        .Field<&Tobrin::iDontWantYourLoadingScreen>("iDontWantYourLoadingScreen");
}

// ============================================================================================
// Start-up pass
// ============================================================================================

bool Tobrin::InitialLoad() {
    hasConsent_ = true;
    if (initialized_) return true;
    const engine::GameObject* sdkTemplate = engine::Resources::Load(RESOURCE_NAME);
    if (!sdkTemplate) {
        engine::Log::Error("The SDK layer cannot start: resource \"{0}\" did not load",
                           RESOURCE_NAME);
        return false;
    }
    return InitialLoad(*sdkTemplate);
}

bool Tobrin::InitialLoad(const engine::GameObject& sdkTemplate) {
    hasConsent_ = true;
    if (initialized_) return true;
    // Checked on the template, so that a bad one wakes no module.
    if (!sdkTemplate.GetComponent<Tobrin>()) {
        engine::Log::Error(
            "The SDK layer cannot start: the root of \"{0}\" has no TobrinSDK.Tobrin",
            sdkTemplate.name);
        return false;
    }
    engine::GameObject* go = engine::Instantiate(&sdkTemplate);
    Tobrin* boot = go->GetComponent<Tobrin>();
    tobrinGo_ = go;
    tobrin_ = boot;
    engine::DontDestroyOnLoad(go);

    boot->StartModules();
    boot->StartRoutine(boot->Readiness());
    ConfirmInitialization();
    initialized_ = true;
    return true;
}

void Tobrin::StartModules() {
    // Modules of the root itself are not modules of the layer: only its children are scanned.
    engine::GameObject* root = gameObject();
    for (int i = 0; i < root->childCount(); ++i) {
        // A module may add components while it starts: walk a snapshot of the child's list.
        std::vector<engine::Ref<engine::Component>> found;
        for (const auto& c : root->GetChild(i)->components())
            if (c->alive() && dynamic_cast<ITobrinInitiatable*>(c.get()))
                found.emplace_back(c.get());
        for (const engine::Ref<engine::Component>& ref : found)
            if (engine::Component* c = ref.get()) StartModule(*c);
    }
}

void Tobrin::StartModule(engine::Component& component) {
    auto& module = dynamic_cast<ITobrinInitiatable&>(component);
    initialCount += 1.0f;
    mods.emplace_back(&component);
    const auto onReady = [self = engine::Ref<Tobrin>(this)](ITobrinInitiatable& ready) {
        if (Tobrin* t = self.get()) t->ModuleReadyToUse(ready);
    };
    // A module that cannot start must not keep the game from starting: it is logged and
    // stops counting as pending, but still counts in initialCount, so it counts as done.
    const auto fail = [&](std::string_view message) {
        engine::Log::Error(message);
        engine::Log::Error("A tobrin SDK wrapper has failed to initialize properly!: {0}",
                           component.type().name);
        ForgetModule(&component);
    };
    try {
        if (disableLogsForAllWrapper) module.ForceDisableLogs();
        module.InitializeSuperEarly(hasConsent_, onReady);
    } catch (const std::exception& e) {
        fail(e.what());
    } catch (...) {
        fail("unknown exception");
    }
}

void Tobrin::ForgetModule(const engine::Component* component) {
    const auto it = std::find_if(
        mods.begin(), mods.end(),
        [component](const engine::Ref<engine::Component>& m) { return m.get() == component; });
    if (it != mods.end()) mods.erase(it);
}

void Tobrin::ModuleReadyToUse(ITobrinInitiatable& module) {
    const auto* component = dynamic_cast<const engine::Component*>(&module);
    const auto listed = std::find_if(mods.begin(), mods.end(),
                                     [component](const engine::Ref<engine::Component>& m) {
                                         return component && m.get() == component;
                                     });
    if (listed == mods.end()) {
        engine::Log::Error("Ready tobrin is not listed!");
        return;
    }
    mods.erase(listed);
}

void Tobrin::ConfirmInitialization() {
    // Taken out first: a callback that asks again now is kept for a pass that never comes,
    // as it would be if it asked at any other moment before the end of this one.
    const auto callbacks = std::exchange(onInitializationCallback_, {});
    for (const auto& callback : callbacks) {
        // The callbacks are the game's: one that throws must not stop the SDK layer starting.
        try {
            callback(hasConsent_);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        } catch (...) {
            engine::Log::Error("unknown exception");
        }
    }
}

void Tobrin::ExecuteOnInitConfirmed(std::function<void(bool)> onConfirmed) {
    if (!onConfirmed) return;
    if (!initialized_)
        onInitializationCallback_.push_back(std::move(onConfirmed));
    else
        onConfirmed(hasConsent_);
}

// ============================================================================================
// Readiness
// ============================================================================================

engine::Routine Tobrin::Readiness() {
    float lastShown = -1.0f;
    Say("Tobrin Created");
    while (!mods.empty()) {
        progress_ = 1.0f - static_cast<float>(mods.size()) / initialCount;
        if (progress_ != lastShown && !disableLogsForAllWrapper) ShowProgress(progress_);
        co_await engine::WaitForSeconds(0.25f);
        lastShown = progress_;
    }
    Say("Tobrin Is Ready");
    if (iDontWantYourLoadingScreen) {
        isReady_ = true;
        co_return;
    }
    // The splash belongs to the first scene, which may not be loaded yet.
    while (!TobrinSplash::Instance())
        co_await engine::NextFrame();
    TobrinSplash::Instance()->SetProgress(1.0f);
    co_await engine::WaitForSeconds(0.5f);
    isReady_ = true;
}

void Tobrin::Say(std::string_view text) const {
    if (!disableLogsForAllWrapper) StringDebug::Log(text, LogColorCode);
}

void Tobrin::ResetForTests() {
    isReady_ = false;
    progress_ = 0.0f;
    initialized_ = false;
    hasConsent_ = false;
    onInitializationCallback_.clear();
    tobrinGo_.reset();
    tobrin_.reset();
}

} // namespace TobrinSDK
