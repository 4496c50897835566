// Tobrin: the SDK layer's bootstrap. Once per process, before the first scene is loaded, the
// program calls InitialLoad(): it makes the SDK object from the resource template "TobrinSDK"
// (a Tobrin on its root, module components on its children), keeps it for the whole run,
// starts every module and then watches, in a routine on this component, until all of them
// have reported ready. The splash (TobrinSplash) shows the progress meanwhile. IsReady() is
// what the game's start-up waits for before it loads the first level.
//
// Process-wide state lives in statics (read through the accessors below); ResetForTests()
// forgets it. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "tobrinsdk/ITobrinInitiatable.h"

#include <functional>
#include <string_view>
#include <vector>

namespace TobrinSDK {

class Tobrin final : public engine::Component {
    PP_COMPONENT(Tobrin, engine::Component)

    static constexpr std::string_view RESOURCE_NAME = "TobrinSDK";
    static constexpr std::string_view LogColorCode = "00ffff";

    // Silences the bootstrap's own lines, skips the splash's intermediate steps and silences
    // every module before it starts.
    bool disableLogsForAllWrapper = false;
    // Declares readiness as soon as the modules are ready, without the splash.
    bool iDontWantYourLoadingScreen = false;

    // Every module ready and, unless iDontWantYourLoadingScreen, the splash completed.
    static bool IsReady() { return isReady_; }
    // Fraction of modules that have reported ready (failed ones count as done), 0 to 1, as
    // last shown by the readiness routine.
    static float progress() { return progress_; }
    // The start-up pass has run.
    static bool initialized() { return initialized_; }
    // The consent value handed to the modules.
    static bool hasConsent() { return hasConsent_; }
    // The SDK object and its bootstrap component; null before start-up.
    static engine::GameObject* tobrinGo() { return tobrinGo_.get(); }
    static Tobrin* tobrin() { return tobrin_.get(); }

    // The entry point: loads the template through engine Resources into the current world
    // and starts the SDK layer. Does nothing once it has run. False, with an error logged,
    // when the template is missing or has no Tobrin on its root.
    static bool InitialLoad();
    // The same from a given template root (tools and tests).
    static bool InitialLoad(const engine::GameObject& sdkTemplate);

    // Before the start-up pass has finished: keeps `onConfirmed` for its end. Afterwards:
    // calls it at once with hasConsent(). A null callback is ignored.
    static void ExecuteOnInitConfirmed(std::function<void(bool)> onConfirmed);

    // Modules found, including those that failed to start.
    float initialCount = 0.0f;

    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<Tobrin>& t);

private:
    void StartModules();
    void StartModule(engine::Component& component);
    void ForgetModule(const engine::Component* component);
    void ModuleReadyToUse(ITobrinInitiatable& module);
    engine::Routine Readiness();
    void Say(std::string_view text) const;
    static void ConfirmInitialization();

    // Modules that have not yet reported ready.
    std::vector<engine::Ref<engine::Component>> mods;

    static inline bool isReady_ = false;
    static inline float progress_ = 0.0f;
    static inline bool initialized_ = false;
    static inline bool hasConsent_ = false;
    static inline std::vector<std::function<void(bool)>> onInitializationCallback_;
    static inline engine::Ref<engine::GameObject> tobrinGo_;
    static inline engine::Ref<Tobrin> tobrin_;
};

} // namespace TobrinSDK
