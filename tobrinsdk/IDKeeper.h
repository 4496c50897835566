// IDKeeper: a pair of per-platform identifiers (service tokens, ad unit ids). Only the Android
// member is read on this platform; the iOS one is kept so that content and configuration
// carry both.
#pragma once

#include "engine/core/Reflect.h"

#include <string>
#include <utility>

namespace TobrinSDK {

struct IDKeeper {
    std::string androidID;
    std::string iosID;

    IDKeeper() = default;
    IDKeeper(std::string android, std::string ios)
        : androidID(std::move(android)), iosID(std::move(ios)) {}

    // The identifier of this platform.
    const std::string& id() const { return androidID; }
    operator std::string() const { return androidID; }
    bool isValid() const { return !androidID.empty(); }

    friend bool operator==(const IDKeeper&, const IDKeeper&) = default;

    // Authored as {"androidID": "...", "iosID": "..."}.
    static void Reflect(engine::TypeBuilder<IDKeeper>& t);
};

} // namespace TobrinSDK
