/*
 * Writes a WorldState as labelled text, one value per line: the header fields, then each
 * particle's fields in annotatedParticleOrder, then every external slot and every pair slot.
 * Integer fields tied to a word list are written as their word, with its formula after a
 * full-width colon where there is one.
 */
#include "converter/annotated_settings.h"

#include <algorithm>
#include <ostream>

#include "settings/enum_texts.h"
#include "settings/settings_format.h"

namespace {

// A value outside its list has no word: the number itself is written, so the
// reader still sees what the settings file held.
void writeWord(std::ostream& out, int value, ValueTexts texts)
{
    const ValueText* text = textOf(texts, value);
    if (text == nullptr)
        out << value;
    else if (text->formula == nullptr)
        out << text->word;
    else
        out << text->word << "：" << text->formula;
}

// Shape words differ between external and pair slots, so the caller passes them in. A list not
// named here writes the bare number.
void writeInt(std::ostream& out, int value, WordList list, ValueTexts shapes)
{
    switch (list) {
    case WordList::EnabledDisabled: writeWord(out, value, textsOf(enabledTexts)); break;
    case WordList::Boundary: writeWord(out, value, textsOf(boundaryTexts)); break;
    case WordList::Kind: writeWord(out, value, textsOf(kindTexts)); break;
    case WordList::Shape: writeWord(out, value, shapes); break;
    default: out << value; break;
    }
}

void writeHeader(std::ostream& out, const WorldState& record)
{
    for (const HeaderLine& line : headerLines) {
        out << line.label;
        if (line.floatField)
            out << static_cast<double>(record.*line.floatField);
        else
            writeInt(out, record.*line.intField, line.words, {});
        out << '\n';
    }
}

void writeParticles(std::ostream& out, const WorldState& record)
{
    // A negative count writes no particles and one above MaxParticles stops there, so the loop
    // stays inside the particles array.
    const int count = std::clamp(record.particleCount, 0, MaxParticles);
    for (int i = 0; i < count; ++i)
        for (int k : annotatedParticleOrder) {
            const ParticleLine& line = particleLines[k];
            out << particleLabelPrefix << i << line.suffix << record.particles[i].*line.field << '\n';
        }
}

void writeSlots(std::ostream& out, const char* prefix, const PotentialSlot* slots, SlotFamily family)
{
    const ValueTexts shapes = shapeTexts(static_cast<int>(family));
    for (int k = 0; k < PotentialSlotCount; ++k)
        for (const SlotLine& line : slotLines) {
            out << prefix << k << line.suffix;
            if (line.doubleField)
                out << slots[k].*line.doubleField;
            else
                writeInt(out, slots[k].*line.intField, line.words, shapes);
            out << '\n';
        }
}

}  // namespace

void writeAnnotatedSettings(std::ostream& out, const WorldState& record)
{
    // Twenty significant digits, more than the 17 a double needs to be read back exactly, so no
    // written value loses digits.
    out.precision(20);
    writeHeader(out, record);
    writeParticles(out, record);
    writeSlots(out, externalSlotLabelPrefix, record.externalSlots, SlotFamily::External);
    writeSlots(out, pairSlotLabelPrefix, record.pairSlots, SlotFamily::Pair);
}
