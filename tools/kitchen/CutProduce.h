// Board produce made of pre-cut parts. A produce is a solid around its slicing axis (local X):
// a meridian (the radius along the axis), an elliptic stretch of the cross-section, and a
// relief (ridges, lobes) on top. A piece is the part of that solid between two planes across
// the axis, optionally limited to a sector of angles (a lengthwise half, a wedge). Every piece
// is closed: its skin, plus flat cut faces wherever it was cut (across the axis, and along the
// sector's sides), in two sub-meshes: 0 the skin, 1 the cut faces.
//
// Texture coordinates: the skin's u goes once around the axis (angle 0 at +Y, a quarter turn
// at +Z), v along the axis from the -X end (0) to the +X end (1); the cut faces map the flesh
// texture as a disc, its centre (0.5, 0.5) on the axis and its rim (radius 0.5) at the skin,
// following the cross-section's outline, so one painting of the flesh fits every cut.
#pragma once

#include "tools/bake/Paint.h"
#include "tools/kitchen/KitMesh.h"

#include "engine/core/Mesh.h"
#include "engine/math/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace bake {

class ProduceSolid;

struct ProduceShape {
    std::string name;  // file names: meshes/kitchen/<name>.glb, textures/kitchen/<name>_skin.png
    std::string title; // the template's root object
    // (x, radius) along the meridian for t from 0 (the -X end) to 1 (the +X end); x grows
    // with t. A radius of 0 at an end closes the solid there.
    std::function<engine::Vector2(float t)> meridian;
    float stretchY = 1.0f; // cross-section half-axes: radius x stretchY along Y, x stretchZ along Z
    float stretchZ = 1.0f;
    // Radius factor at axis position x and angle phi (0 at +Y, pi / 2 at +Z).
    std::function<float(float x, float phi)> relief = [](float, float) { return 1.0f; };
    int segments = 48;
    TexelPainter paintSkin;
    TexelPainter paintFlesh;
    // Extra geometry on every piece that holds the -X end (a calyx), in sub-mesh 2, drawn
    // with a material of its own; empty: none.
    std::function<void(KitMesh& mesh, const ProduceSolid& solid)> decorateLowEnd;
    float skinGlossiness = 0.3f;
    float fleshGlossiness = 0.35f;

    // The board produce: `parts` pieces, cuts `thickness` apart, the first at x = firstCut.
    float thickness = 0.15f;
    int parts = 6;
    float firstCut = 0.0f;
    // The plate produce: `plateSlices` slices of `thickness` centred on x = plateCentre.
    int plateSlices = 5;
    float plateCentre = 0.0f;
};

// One piece of a produce: between x0 and x1 (x0 < x1), angles phi0 .. phi1 (a full turn when
// phi1 - phi0 is 2 pi).
struct PieceSpec {
    float x0 = 0.0f;
    float x1 = 0.0f;
    float phi0 = 0.0f;
    float phi1 = 0.0f;
};

// A built piece, centred on the middle of its bounds, and where that middle was.
struct CutPiece {
    engine::Mesh mesh;
    engine::Vector3 centre;
};

class ProduceSolid {
public:
    explicit ProduceSolid(const ProduceShape& shape);

    float xMin() const { return xMin_; }
    float xMax() const { return xMax_; }
    float Radius(float x) const; // the meridian's radius at x
    // The surface point at x and angle phi, scaled toward the axis by `fraction` (1: the skin).
    engine::Vector3 Surface(float x, float phi, float fraction) const;

    CutPiece Piece(const PieceSpec& spec, const std::string& meshName) const;

    // The board produce's pieces: part 0 from the first cut to the +X end, then slices toward
    // -X, the last from the -X end to the last cut.
    std::vector<PieceSpec> BoardPieces() const;
    // The plate produce's equal slices, part 0 the one furthest toward +X.
    std::vector<PieceSpec> PlatePieces() const;

    const ProduceShape& shape() const { return shape_; }

private:
    std::vector<float> Stations(float x0, float x1) const;
    void AddSkin(KitMesh& m, const std::vector<float>& xs, const std::vector<float>& phis) const;
    void AddCap(KitMesh& m, float x, const std::vector<float>& phis, bool facingPlusX) const;
    void AddSide(KitMesh& m, const std::vector<float>& xs, float phi, bool atStart) const;

    ProduceShape shape_;
    std::vector<float> tableX_; // the meridian sampled densely, by x
    std::vector<float> tableR_;
    std::vector<float> stations_; // x of the skin's rings: even steps along the meridian
    float xMin_ = 0.0f;
    float xMax_ = 0.0f;
};

inline constexpr float FULL_TURN = 6.2831855f;

} // namespace bake
