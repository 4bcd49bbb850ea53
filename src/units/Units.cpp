/*
 * Maps a unit screen number to its definition: the catalogue is included twice, first to declare
 * each definition function, then to build one switch case per row.
 */
#include "units/Units.h"

#include "drill/UnitDefinition.h"

namespace kap {

// Each unit's definition, named in its catalogue row.
#define KAP_UNIT(form, title, column, row, memory, stored, generation, definition) const UnitDefinition& definition();
#include "catalogue/Units.inc"
#undef KAP_UNIT

const UnitDefinition* unitDefinition(int form) {
    switch (form) {
// Each catalogue row becomes a case returning the address of the static definition its function
// holds; a number not in the catalogue falls to nullptr.
#define KAP_UNIT(form, title, column, row, memory, stored, generation, definition) \
    case form: return &definition();
#include "catalogue/Units.inc"
#undef KAP_UNIT
    default: return nullptr;
    }
}

} // namespace kap
