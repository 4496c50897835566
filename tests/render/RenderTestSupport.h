// Scene-building helpers shared by the renderer's tests.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralSphere.h"

#include <memory>
#include <string>

namespace rendertest {

using namespace engine;

// Builds the few objects the renderer's tests need and attaches them to the World that is passed
// in. A material and a mesh go into MakeRenderer, which returns the component for further
// settings.
inline std::shared_ptr<Material> MakeMaterial(std::string_view shaderName, Color color = Color::White()) {
    // The name must be one that Shader::Find knows, because the result is dereferenced unchecked.
    auto m = std::make_shared<Material>(*Shader::Find(shaderName));
    m->SetColor(color);
    return m;
}

// Keep a copy of the mesh pointer to edit it later or to share it between renderers. The material
// may be null, which leaves the slot empty.
inline MeshRenderer* MakeRenderer(World& world, const std::string& name, std::shared_ptr<Mesh> mesh,
                                  std::shared_ptr<Material> material, Vector3 position = Vector3(0.0f)) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// A camera at `position` looking along +Z.
inline Camera* MakeCamera(World& world, const std::string& name, Vector3 position = {0, 0, -5}) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetPosition(position);
    return go->AddComponent<Camera>();
}

// Each call makes a new mesh, so two calls never share a GPU mesh, even with equal radii.
inline std::shared_ptr<Mesh> SmallSphere(float radius = 0.5f) {
    SphereShape shape;
    shape.radius = radius;
    shape.longitudeSegments = 8;
    shape.latitudeSegments = 6;
    return MakeSphereMesh(shape);
}

} // namespace rendertest
