/*
 * Calls StaticType on one component class after another; a new peeling component needs its own
 * line here before content can name it.
 */
#include "peeling/PeelingTypes.h"

#include "peeling/InstantMeshMorf.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelFloatTextController.h"
#include "peeling/PeelLengthDataGenerator.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"

void RegisterPeelingTypes() {
    PeelableController::StaticType();
    MeshPeeler::StaticType();
    InstantMeshMorf::StaticType();
    TrashManager::StaticType();
    PeelLengthDataGenerator::StaticType();
    PeelFloatTextController::StaticType();
}
