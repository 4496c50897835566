// The trigger volume's list of overlapping colliders.
#include "shell/OverlapDetection.h"

#include "engine/core/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

PP_DEFINE_TYPE(OverlapDetection)

void OverlapDetection::Awake() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
}

void OverlapDetection::OnTriggerEnter(engine::Collider* other) {
    items.emplace_back(other);
}

// Removes the first match only, which keeps one listing per entry. With A, B, A listed, one exit
// of A leaves B, A. An exit of a collider that is not listed changes nothing.
void OverlapDetection::OnTriggerExit(engine::Collider* other) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [other](const engine::Ref<engine::Collider>& c) { return c.get() == other; });
    if (it != items.end()) items.erase(it);
}
