/*
 * Tears down a type, logging its name before emptying name and properties.
 */
#include "classes/ParticleType.h"

#include "engine/console.h"

namespace particles {

void ParticleType::DEMOLISH(eng::Console& console) {
    console.print("ParticleType DEMOLISH", name.value_or(""));
    name.reset();
    prop.reset();
}

}  // namespace particles
