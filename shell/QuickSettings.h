// QuickSettings: the debug switches of the game, an authored asset (a JSON file of its fields
// under content/settings/, named *.quicksettings.json) that a scene's MainGameManager refers
// to and publishes. Missing fields keep the defaults below (everything off).
//
//   { "showEjectLog": true, "drawDebugRays": false }
#pragma once

#include "engine/core/Reflect.h"

#include <memory>
#include <string>

class QuickSettings {
public:
    // Switches of the development editor; the built game has no use for them.
    bool _decorationSharedMaterial = false;
    bool _paintModeEnabled = false;
    bool enableSampleInMain = false;
    // The peeler logs why it lets go of a strip.
    bool showEjectLog = false;
    // The knife and the peeler draw their rays for debugging.
    bool drawDebugRays = false;

    // Views of the editor switches: always false outside the development editor.
    bool editorPaintMode() const { return false; }
    bool decorationSharedMaterial() const { return false; }
    bool enableSampleInMainView() const { return false; }

    static void Reflect(engine::TypeBuilder<QuickSettings>& t);

    // The asset in a parsed file; `label` names the file in messages. Null with `error` set.
    static std::shared_ptr<QuickSettings> FromJson(const engine::Json& document, const std::string& label,
                                                   std::string& error);
    // Registers the asset loader and the content check of the settings folder.
    static void RegisterAssetKind();
};
