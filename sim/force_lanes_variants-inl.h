// The one table that picks the code for a call: by whether an axis folds,
// the call's pair terms and a block's masses, the function that sums a block
// alone and the two halves of a tile.
//
// Code for every instruction set: sim/force_rates_lanes.cpp includes it once
// per target Highway compiles.
#if defined(SIM_FORCE_LANES_VARIANTS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SIM_FORCE_LANES_VARIANTS_INL_H_
#undef SIM_FORCE_LANES_VARIANTS_INL_H_
#else
#define SIM_FORCE_LANES_VARIANTS_INL_H_
#endif

#include <hwy/highway.h>

#include "sim/force_lane_settings.h"
#include "sim/force_lanes_block-inl.h"
#include "sim/force_lanes_block_sums-inl.h"
#include "sim/force_lanes_coulomb-inl.h"
#include "sim/force_lanes_tile-inl.h"

HWY_BEFORE_NAMESPACE();
namespace force_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

struct Variant {
    // The pair terms of j in [begin, end) for a block alone.
    void (*sumBlock)(LaneBlock& B, const Particle* state, const LaneSettings& L, int begin, int end);
    // Q's half of a tile {Q, R}, which keeps the shared values in T.
    void (*sumTileForQ)(LaneBlock& Q, const LaneBlock& R, int realR, const Particle* state, const LaneSettings& L,
                        TileValues& T);
    // R's half, from the transposed T.
    void (*sumTileForR)(const LaneBlock& Q, LaneBlock& R, const Particle* state, const LaneSettings& L,
                        const TileValues& T);
};

template <bool Folds, PairTerms Terms, Masses Kind>
constexpr Variant variant = {sumBlock<Folds, Terms, Kind>, sumTileForQ<Folds, Terms, Kind>,
                             sumTileForR<Folds, Terms, Kind>};

// [an axis folds][the call's pair terms][the block's masses: unit, powers of
// two, any]. The corrected quotients and the slots leave out the division by
// unit masses and multiply by the reciprocal of powers of two.
constexpr Variant variants[2][PairTermsCount][MassesCount] = {
    {   // no axis folds
        {variant<false, PairTerms::None, Masses::Any>,
         variant<false, PairTerms::None, Masses::Any>,
         variant<false, PairTerms::None, Masses::Any>},
        {variant<false, PairTerms::Slots, Masses::Unit>,
         variant<false, PairTerms::Slots, Masses::PowersOfTwo>,
         variant<false, PairTerms::Slots, Masses::Any>},
        {variant<false, PairTerms::Coulomb, Masses::Any>,
         variant<false, PairTerms::Coulomb, Masses::Any>,
         variant<false, PairTerms::Coulomb, Masses::Any>},
        {variant<false, PairTerms::Corrected, Masses::Unit>,
         variant<false, PairTerms::Corrected, Masses::PowersOfTwo>,
         variant<false, PairTerms::Corrected, Masses::Any>},
        {variant<false, PairTerms::CorrectedSoftened, Masses::Unit>,
         variant<false, PairTerms::CorrectedSoftened, Masses::PowersOfTwo>,
         variant<false, PairTerms::CorrectedSoftened, Masses::Any>},
    },
    {   // an axis folds
        {variant<true, PairTerms::None, Masses::Any>,
         variant<true, PairTerms::None, Masses::Any>,
         variant<true, PairTerms::None, Masses::Any>},
        {variant<true, PairTerms::Slots, Masses::Unit>,
         variant<true, PairTerms::Slots, Masses::PowersOfTwo>,
         variant<true, PairTerms::Slots, Masses::Any>},
        {variant<true, PairTerms::Coulomb, Masses::Any>,
         variant<true, PairTerms::Coulomb, Masses::Any>,
         variant<true, PairTerms::Coulomb, Masses::Any>},
        {variant<true, PairTerms::Corrected, Masses::Unit>,
         variant<true, PairTerms::Corrected, Masses::PowersOfTwo>,
         variant<true, PairTerms::Corrected, Masses::Any>},
        {variant<true, PairTerms::CorrectedSoftened, Masses::Unit>,
         variant<true, PairTerms::CorrectedSoftened, Masses::PowersOfTwo>,
         variant<true, PairTerms::CorrectedSoftened, Masses::Any>},
    },
};

// The pair terms of a call on this instruction set: the corrected quotients
// need a multiply-add that rounds once.
inline PairTerms pairTermsOf(const LaneSettings& L) {
    if (L.slotCount > 0) return PairTerms::Slots;
    if (!L.coulomb) return PairTerms::None;
    if (!FusedMultiplyAdd || !L.correctedQuotients) return PairTerms::Coulomb;
    return L.softening > 0 ? PairTerms::CorrectedSoftened : PairTerms::Corrected;
}

// The code for a block of `masses` in the call of L.
inline const Variant& variantFor(const LaneSettings& L, Masses masses) {
    return variants[L.folds][static_cast<int>(L.terms)][static_cast<int>(masses)];
}

}  // namespace HWY_NAMESPACE
}  // namespace force_lanes
HWY_AFTER_NAMESPACE();

#endif  // SIM_FORCE_LANES_VARIANTS_INL_H_
