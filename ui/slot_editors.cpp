#include "ui/slot_editors.h"

#include "settings/enum_texts.h"
#include "sim/world_state.h"
#include "ui/window_seam.h"

// The editor a callback id stands for; nullptr for an id that is no family.
static SlotEditor* editorOf(int id) {
    switch (static_cast<SlotFamily>(id)) {
    case SlotFamily::External: return &world.externalEditor;
    case SlotFamily::Pair: return &world.pairEditor;
    default: return nullptr;
    }
}

// The slots of a family whose editor editorOf found.
static PotentialSlot* slotsOf(int id) {
    return static_cast<SlotFamily>(id) == SlotFamily::External ? world.externalSlots : world.pairSlots;
}

const char* formulaText(int family, int shape) {
    const ValueText* text = textOf(shapeTexts(family), shape);
    return text != nullptr ? text->formula : "";
}

void showSlot(int id) {
    SlotEditor* editor = editorOf(id);
    if (editor == nullptr) return;
    SlotEditor& e = *editor;
    if (e.slotIndex >= PotentialSlotCount || e.slotIndex < 0) e.slotIndex = 0;
    const PotentialSlot& s = slotsOf(id)[e.slotIndex];
    e.kind = s.kind;
    e.shape = s.shape;
    e.strength = static_cast<float>(s.strength);
    e.a = static_cast<float>(s.a);
    e.b = static_cast<float>(s.b);
    e.c = static_cast<float>(s.c);
    setFormulaText(id, formulaText(id, s.shape));
    syncControls();
}

void storeSlot(int id) {
    const SlotEditor* editor = editorOf(id);
    if (editor == nullptr) return;
    const SlotEditor& e = *editor;
    // Every change of the number went through showSlot; this guards a number
    // that reached the field some other way.
    if (e.slotIndex < 0 || e.slotIndex >= PotentialSlotCount) return;
    PotentialSlot& s = slotsOf(id)[e.slotIndex];
    s.kind = e.kind;
    s.shape = e.shape;
    s.strength = e.strength;
    s.a = e.a;
    s.b = e.b;
    s.c = e.c;
    setFormulaText(id, formulaText(id, e.shape));
    syncControls();
}
