// Registers the peeling core's component types so that content can name them.
#pragma once

void RegisterPeelingTypes();
