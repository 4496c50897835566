#include "engine/prefs/Prefs.h"
