// The sprite engine, for the scene: frame table, surfaces, sprite pool, composition, random.
#pragma once

#include "engine/compose.h"
#include "engine/frames.h"
#include "engine/random.h"
#include "engine/sprites.h"
#include "engine/surfaces.h"
