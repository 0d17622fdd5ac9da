// What every enumerated value is called, one row per value, indexed by the
// stored value: the control panel lists these names, the slot editors show
// the formulas and the converter writes both. A value outside a list has no
// row; the caller decides what to show.
#pragma once

#include "sim/world_state.h"

// Only shapes have a formula; only a value that the panel lists otherwise than
// the converter writes it has an item of its own.
struct ValueText {
    const char* word;                // the converter writes it, the panel lists it
    const char* formula = nullptr;   // shown below the shape list; the converter writes it
                                     // after the word and a full-width colon
    const char* item = nullptr;      // the panel's list item in place of the word
};

struct ValueTexts {
    const ValueText* rows;
    int count;
};

template <int N>
constexpr ValueTexts textsOf(const ValueText (&rows)[N]) { return {rows, N}; }

// The row of a value; nullptr outside the list.
const ValueText* textOf(ValueTexts texts, int value);

// The panel's list item of a row.
inline const char* listItem(const ValueText& text) { return text.item != nullptr ? text.item : text.word; }

extern const ValueText enabledTexts[2];   // forcesEnabled 0, 1; a check box, so no list
extern const ValueText boundaryTexts[BoundaryModeCount];
extern const ValueText kindTexts[PotentialKindCount];

// The shapes of a family; none for a number that is no family.
ValueTexts shapeTexts(int family);
