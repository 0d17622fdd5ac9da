/*
 * Defines the single global record that all simulator code reads and writes.
 */
#include "sim/world_state.h"

WorldState world;
