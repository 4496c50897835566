// LevelDriverLink: how the knife and the peel stage reach the level driver of the scene (the
// tutorial prompt and the level's action list). The level driver implements ILevelDriver and
// attaches itself while it lives; in a scene without one (the peel sandbox) every call here
// does nothing. The link is weak: a driver destroyed with its scene is gone from the next
// call on, without having to detach.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <type_traits>

class ILevelDriver {
public:
    virtual ~ILevelDriver() = default;
    virtual void HideTutorial() = 0;
    // The driver ignores the request while the prompt already shows or the level has ended.
    virtual void ShowTutorial(const std::string& message) = 0;
    // ActionCompleted of the level's action manager: the running action is done.
    virtual void ActionCompleted() = 0;
};

class LevelDriverLink {
public:
    LevelDriverLink() = delete;

    // Makes `driver` the scene's level driver (replacing any earlier one).
    template <class T>
    static void Attach(T* driver) {
        static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<ILevelDriver, T>,
                      "a level driver is a component implementing ILevelDriver");
        Set(driver, driver);
    }
    // Forgets `driver` if it is the attached one.
    static void Detach(const engine::Component* driver);

    // The attached driver while it lives, else null.
    static ILevelDriver* Current();

    // Forwarded to the driver when there is one; nothing happens otherwise.
    static void HideTutorial();
    static void ShowTutorial(const std::string& message);
    static void ActionCompleted();

    // Tests only: no driver.
    static void ResetForTests();

private:
    static void Set(engine::Component* owner, ILevelDriver* driver);

    static inline engine::Ref<engine::Component> owner_;
    static inline ILevelDriver* driver_ = nullptr; // valid while owner_ lives
};
