// The pair terms of the energy sums, fast enough for every displayed frame.
#pragma once

// Adds every pair's Coulomb and pair-slot energy into the two single-precision
// sums, pair by pair and slot by slot in the order of the straightforward sum,
// so that both round exactly as it does. The terms themselves are computed in
// parallel on the force computation's thread pool.
void addPairEnergies(float& coulomb, float& otherPair);
