// Registers the shell's component types and its quick-settings asset kind, so that content
// can name them. The application calls it once at start.
#pragma once

void RegisterShellTypes();
