// Components authored before they wake, as a scene load makes them: shared by the suites that
// assemble scenes in code.
#pragma once

#include "engine/core/GameObject.h"

namespace testsupport {

// Adds a component whose authored fields `author` sets before its Awake runs: the object is
// inactive while the component is added and authored.
template <class T, class F>
T* AddAuthored(engine::GameObject* object, F author) {
    const bool wasActive = object->activeSelf();
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    author(*component);
    object->SetActive(wasActive);
    return component;
}

} // namespace testsupport
