// Registers the component types of TobrinSDK, so that content can name them.
#pragma once

namespace TobrinSDK {

void RegisterTypes();

} // namespace TobrinSDK
