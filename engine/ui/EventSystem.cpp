/*
 * Runs one pointer pass per frame: it reads the pointer, raycasts once and feeds that hit to
 * release, hover and press handling. A raycast orders the canvases, walks each one and collects
 * the graphics under the point, topmost first. Handlers are then looked up from the hit object
 * towards the root. The hovered chain and the press are kept between passes as Refs, so objects
 * that disappear in the meantime read as null. State is updated before handlers are called, so a
 * handler that queries the system sees the new situation.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiHierarchy.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {

EventSystem::EventSystem(World& world) {
    world.AddHook(FramePhase::Input, [this] { Process(); });
}

EventSystem* EventSystem::current() {
    World* world = World::TryCurrent();
    return world ? world->FindService<EventSystem>() : nullptr;
}

// ============================================================================================
// Canvases and raycasts
// ============================================================================================

void EventSystem::AddCanvas(Canvas* canvas) {
    // Adding a canvas again keeps its place in the enable order, which decides ties in
    // sortingOrder.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

std::vector<Canvas*> EventSystem::SortedCanvases() const {
    std::vector<Canvas*> sorted;
    SortCanvases(sorted);
    return sorted;
}

// Reversing first and swapping only on a strictly lower order keeps later canvases ahead among
// equals. Enabled as A(0), B(5), C(0), the list starts as C, B, A and ends as B, C, A.
void EventSystem::SortCanvases(std::vector<Canvas*>& out) const {
    out.assign(canvases_.rbegin(), canvases_.rend()); // later enabled on top
    // A stable insertion sort: a handful of canvases, and std::stable_sort would allocate its
    // buffer on every raycast.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->sortingOrder < out[j]->sortingOrder; --j)
            std::swap(out[j - 1], out[j]);
}

// Although const, this writes the shared scratch lists, so two raycasts on one system must not
// overlap.
void EventSystem::RaycastAll(const Vector2& point, std::vector<Graphic*>& out) const {
    out.clear();
    // Scratch lists kept between raycasts: the pass raycasts every frame.
    SortCanvases(sortedScratch_);
    for (Canvas* canvas : sortedScratch_) {
        inCanvasScratch_.clear();
        // The walk goes in draw order, so hits arrive bottom first. They are gathered per canvas,
        // because reversing the whole result would also reverse the canvases. A graphic clipped
        // away at the point is no hit.
        WalkCanvas(*canvas, [&](const UiNode& node) {
            if (node.graphic && node.graphic->raycastTarget &&
                ScreenQuadContains(node.localToScreen, node.rect, point) &&
                (!node.clip || node.clip->Contains(point)))
                inCanvasScratch_.push_back(node.graphic);
        });
        out.insert(out.end(), inCanvasScratch_.rbegin(), inCanvasScratch_.rend()); // drawn last, on top
    }
}

Graphic* EventSystem::Raycast(const Vector2& point) const {
    RaycastAll(point, hitsScratch_);
    return hitsScratch_.empty() ? nullptr : hitsScratch_.front();
}

// ============================================================================================
// Delivery
// ============================================================================================

namespace {

template <class Handler> bool Handles(const GameObject& object) {
    // An object whose handlers are all disabled doesn't count, so the search moves on to its
    // parent.
    for (const auto& c : object.components())
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The nearest object at or above `from` with a handler of this kind.
template <class Handler> GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parentObject())
        if (Handles<Handler>(*o)) return o;
    return nullptr;
}

// Calls `method` on every enabled handler of the object; a handler that throws is logged.
template <class Handler>
void Execute(GameObject* object, void (Handler::*method)(const PointerEventData&), const char* name,
             const PointerEventData& data) {
    if (!object || !object->alive()) return;
    // Handlers may add or remove components while they run, so the targets are collected first and
    // held as Refs instead of iterating the live list.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (c->alive() && dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        // Checked just before the call, since an earlier handler may have destroyed or disabled
        // this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            (dynamic_cast<Handler*>(c)->*method)(data);
        } catch (const std::exception& e) {
            Log::Error("{0}.{1}: {2}", c->type().name, name, e.what());
        } catch (...) {
            Log::Error("{0}.{1}: unknown exception", c->type().name, name);
        }
    }
}

bool Contains(const std::vector<GameObject*>& chain, const GameObject* o) {
    return std::find(chain.begin(), chain.end(), o) != chain.end();
}

} // namespace

PointerEventData EventSystem::pointerData() const {
    return {position_,
            delta_,
            pressPosition_,
            held_,
            pointerEnter_.get(),
            pointerPress_.get(),
            rawPointerPress_.get(),
            eligibleForClick_};
}

bool EventSystem::IsHovered(const GameObject* object) const {
    // Null is refused first: a Ref whose object is gone also yields null and would match it.
    return object && std::any_of(hovered_.begin(), hovered_.end(),
                                 [&](const Ref<GameObject>& r) { return r.get() == object; });
}

void EventSystem::Process() {
    position_ = Input::pointerPosition();
    delta_ = Input::pointerDelta();
    held_ = Input::GetPointer();
    const Graphic* top = Raycast(position_);
    GameObject* hit = top ? top->gameObject() : nullptr;
    const bool down = Input::GetPointerDown(), up = Input::GetPointerUp();
    // A release belongs to the press before it: it goes first unless this frame's own press
    // came first (the pointer is up again at the end of the frame).
    const bool upFirst = up && (!down || held_);
    if (upFirst) Release(hit);
    UpdateHover(hit);
    if (down) Press(hit);
    if (up && !upFirst) Release(hit);
}

bool EventSystem::HoveredChainIs(GameObject* hit) const {
    // Steps through the stored chain and the hit's ancestors together. Once the ancestors run out,
    // a remaining live entry differs from null and returns false before `o` is dereferenced.
    GameObject* o = hit;
    for (const Ref<GameObject>& r : hovered_) {
        GameObject* h = r.get();
        if (!h) continue; // gone: not part of the chain any more
        if (h != o) return false;
        o = o->parentObject();
    }
    // Ancestors left over mean that the new chain is longer than the stored one.
    return o == nullptr;
}

void EventSystem::UpdateHover(GameObject* hit) {
    if (HoveredChainIs(hit)) return; // the usual frame: nothing entered or left, nothing to list
    std::vector<GameObject*> before;
    for (const Ref<GameObject>& r : hovered_)
        if (GameObject* o = r.get()) before.push_back(o);
    // Objects in both chains get neither event: moving between two children of one panel exits the
    // first child and enters the second, while the panel hears nothing.
    std::vector<GameObject*> after;
    for (GameObject* o = hit; o; o = o->parentObject())
        after.push_back(o);

    // Stored before any handler runs, so the event data and the queries already describe the new
    // chain during the exit calls too.
    hovered_.assign(after.begin(), after.end());
    pointerEnter_ = hit;
    const PointerEventData data = pointerData();
    for (GameObject* o : before)
        if (!Contains(after, o))
            Execute(o, &IPointerExitHandler::OnPointerExit, "OnPointerExit", data);
    for (GameObject* o : after)
        if (!Contains(before, o))
            Execute(o, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter", data);
}

void EventSystem::Press(GameObject* hit) {
    pressPosition_ = position_;
    rawPointerPress_ = hit;
    GameObject* downHandler = FindHandler<IPointerDownHandler>(hit);
    // Without a down handler, the nearest click handler takes the press, so an element that
    // handles only clicks can still be clicked. Nothing is sent to it for the down itself.
    pointerPress_ = downHandler ? downHandler : FindHandler<IPointerClickHandler>(hit);
    eligibleForClick_ = pointerPress_ != nullptr;
    // The data is built after the press fields are set, so the handler finds itself recorded as
    // the press.
    if (downHandler)
        Execute(downHandler, &IPointerDownHandler::OnPointerDown, "OnPointerDown", pointerData());
}

void EventSystem::Release(GameObject* hit) {
    GameObject* pressed = pointerPress_.get();
    // Copied before the fields are cleared: up and click handlers still see the press in their
    // data, while the system's queries already report none.
    const PointerEventData data = pointerData();
    // The nearest click handler at or above the release point must be the very object that took
    // the press. Releasing over its child still clicks, while releasing elsewhere sends only the
    // up.
    const bool click =
        pressed && eligibleForClick_ && FindHandler<IPointerClickHandler>(hit) == pressed;
    pointerPress_ = nullptr;
    rawPointerPress_ = nullptr;
    eligibleForClick_ = false;
    // A press outside the interface, or on an object since gone, leaves `pressed` null and nothing
    // is sent.
    if (pressed) Execute(pressed, &IPointerUpHandler::OnPointerUp, "OnPointerUp", data);
    if (click) Execute(pressed, &IPointerClickHandler::OnPointerClick, "OnPointerClick", data);
}

} // namespace engine
