// Registers the component types of the economy, so that content can name them.
#pragma once

void RegisterEconomyTypes();
