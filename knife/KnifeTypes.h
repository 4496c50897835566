// Registers the knife's component types (knife and pointer, the fruit's turn and its
// companions, the peel stage), so that content can name them. The application calls it
// once at start.
#pragma once

void RegisterKnifeTypes();
