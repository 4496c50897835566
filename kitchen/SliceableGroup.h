// SliceableGroup: a composite produce (a cucumber half, the cucumber flower) that the slicing
// knife splits in one continuous cut, its pieces moving apart at authored moments of the cut.
// Afterwards the level script can hand its sub-produce over one at a time, each then sliced as
// a single produce.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <functional>
#include <vector>

class Sliceable;

// One piece of the group that moves when the split reaches its moment.
struct PieceProperties {
    engine::Ref<engine::GameObject> piece;
    float normalizedSplittingTime = 0.5f; // split progress in [0, 1] at which the piece moves
    engine::Vector3 moveDirectionLocal{1.0f, 0.0f, 0.0f}; // in the piece's parent frame
    float displacementLocal = 0.2f; // length of the move, scene units
    float displacementTime = 0.3f;  // seconds

    static void Reflect(engine::TypeBuilder<PieceProperties>& t);
};

class SliceableGroup : public engine::Component {
    PP_COMPONENT(SliceableGroup, engine::Component)

    // -- Authored ------------------------------------------------------------------------------
    engine::Vector3 cuttingStartPos{0.0f}; // local position on the board
    float totalSplittingTime = 2.0f;       // touch seconds for the whole split
    std::vector<PieceProperties> pieceProperties; // in split order (ascending moments)
    std::vector<engine::Ref<Sliceable>> sliceables; // sub-produce, sliced one by one afterwards

    static constexpr float HAND_OVER_DURATION = 1.0f;

    // Detaches sub-produce `index`, turns its upDirectionLocal to world up and brings it to its
    // cuttingStartPos in 1 s; then `OnComplete`.
    void BrindInForSlice(int index, std::function<void()> OnComplete = {});
    // Sends sub-produce `index` away in 1 s, then `OnComplete`, and destroys it.
    void TakeAway(int index, std::function<void()> OnComplete = {});
    // Moves the piece of pieceProperties[index] along its direction.
    void SplitGroup(int index);

    static void Reflect(engine::TypeBuilder<SliceableGroup>& t);

private:
    Sliceable* SubProduce(int index, const char* operation) const;
};
