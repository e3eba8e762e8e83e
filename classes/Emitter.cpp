/*
 * Works out where an emitter's particles are born, afresh on each call, and clears the emitter on
 * teardown.
 */
#include "classes/Emitter.h"

#include "engine/console.h"

namespace particles {

double Emitter::getNewX() const {
    if (followObjInfo)
        if (auto target = followObjInfo->target.lock()) return target->x() + followObjInfo->xOffset;
    return x.value_or(0);
}

double Emitter::getNewY() const {
    if (followObjInfo)
        if (auto target = followObjInfo->target.lock()) return target->y() + followObjInfo->yOffset;
    return y.value_or(0);
}

void Emitter::DEMOLISH(eng::Console& console) {
    console.print("emitter DEMOLISH");
    _rateTable.clear();
    // Drops only the weak reference; the group's owners still decide its lifetime.
    group.reset();
}

}  // namespace particles
