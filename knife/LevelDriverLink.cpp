// The weak link to the scene's level driver.
#include "knife/LevelDriverLink.h"

void LevelDriverLink::Set(engine::Component* owner, ILevelDriver* driver) {
    owner_ = owner;
    driver_ = owner ? driver : nullptr;
}

// A late call from a driver that has since been replaced finds another owner and leaves the newer
// link alone.
void LevelDriverLink::Detach(const engine::Component* driver) {
    if (owner_.get() == driver) Set(nullptr, nullptr);
}

ILevelDriver* LevelDriverLink::Current() {
    // driver_ is a raw pointer that dangles once its component is destroyed, so owner_ is tested
    // first.
    return owner_ ? driver_ : nullptr;
}

void LevelDriverLink::HideTutorial() {
    if (ILevelDriver* d = Current()) d->HideTutorial();
}

void LevelDriverLink::ShowTutorial(const std::string& message) {
    if (ILevelDriver* d = Current()) d->ShowTutorial(message);
}

void LevelDriverLink::ActionCompleted() {
    if (ILevelDriver* d = Current()) d->ActionCompleted();
}

void LevelDriverLink::ResetForTests() {
    Set(nullptr, nullptr);
}
