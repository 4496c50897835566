// Authoring steps on content files: the peelable grid's EditorInit, run when the content is
// made and stored with the object. A step loads a scene or template file as dormant objects
// (no lifecycle calls), runs a function on every component of one type that the file
// declares, and writes what the step changed back into the file:
//   - the changed fields of the file's components (the keys the file had stay as they were);
//   - the changed name, layer, active flag or local pose of the file's objects;
//   - components the step destroyed are dropped from the file, components it added listed;
//   - objects the step created are appended as new entries (id: the parent's id, "_", the
//     name without spaces), with the fields of their components that differ from a new one's;
//   - changed fields of a template copy's root components become its "overrides".
// A change the file cannot express (inside a template copy, or an object of the file
// destroyed) fails the step. The file's key order is kept; the text is laid out by
// LayoutJson. A step that changes nothing on a second run writes the same bytes again.
//
// The file's component types (and the asset loaders its fields need, such as materials) must
// be registered before the step runs.
#pragma once

#include "tools/Baker.h"

#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace bake {

struct AuthoringStep {
    std::string file;          // content path: "scenes/peel_sandbox.json"
    std::string componentType; // reflected type name: "PeelableController"
    std::function<void(engine::Component&)> run;
};

// Runs the step on the file under the content folder `contentFolder` and gives the file's new
// text; false and `error` (naming the file) when it does not load, declares no component of
// the type, or the step changed what the file cannot express.
bool AuthorFile(const AuthoringStep& step, const std::filesystem::path& contentFolder, std::string& text,
                std::string& error);

// A recipe that authors the file from the sink's source content and writes it into the sink.
Recipe AuthoringRecipe(std::string name, AuthoringStep step);

} // namespace bake
