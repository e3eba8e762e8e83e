/*
 * Simulates short-lived display objects from emitters and types that are looked up by name.
 * attachParticleType joins two pooled names in a link, startEmitter arms that link's counters, and
 * enterFrame then advances the live particles before it steps the links that may add new ones.
 * Birth values are set in _newParticle, while _moveParticle looks at the type's pooled properties
 * again in each frame, so a type pooled anew under the same name also steers particles already in
 * flight. Both names must be pooled before they are linked, and a link emits nothing until its
 * emitter is started.
 */
#include "classes/ParticleZindle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/console.h"
#include "engine/display.h"
#include "engine/image_library.h"

namespace particles {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;
// Size and font of a text particle.
constexpr double textParticleSize = 24;
constexpr const char* textParticleFont = "Arial";

// Writes a patch value over a plain field; an empty patch value leaves the field as it was.
template <typename T>
void over(T& field, const std::optional<T>& given) {
    if (given) field = *given;
}
// Overload for fields that are optional themselves; it is the more specialised template, so it
// wins for them. An empty patch value means "not given", so a patch cannot clear a field that
// already holds a value.
template <typename T>
void over(std::optional<T>& field, const std::optional<T>& given) {
    if (given) field = given;
}

// Linear search by the pooled name. The caller shares ownership of the result, so the record
// outlives its removal from the pool; an unknown name gives null.
template <typename T>
std::shared_ptr<T> findPooled(const std::vector<Pooled<T>>& pool, const std::string& name) {
    for (const auto& entry : pool)
        if (entry.name == name) return entry.record;
    return nullptr;
}

// Pools `record` under `name`, destroying the record that bore the name before.
template <typename T>
void pool(std::vector<Pooled<T>>& entries, const std::string& name, std::shared_ptr<T> record,
          eng::Console& console) {
    for (auto& entry : entries)
        if (entry.name == name) {
            // The old record is torn down before its slot is reused. The new one takes over the
            // same position, so the order in which emitters are run does not change.
            entry.record->DEMOLISH(console);
            entry.record = std::move(record);
            return;
        }
    entries.push_back({name, std::move(record)});
}

// Maps a reference point to anchor fractions from 0 to 1, with x growing to the right and y
// growing downward: bottomLeft is {0, 1}.
eng::Vec2 anchorOf(ReferencePoint point) {
    switch (point) {
        case ReferencePoint::center: return {0.5, 0.5};
        case ReferencePoint::topLeft: return {0, 0};
        case ReferencePoint::topCenter: return {0.5, 0};
        case ReferencePoint::topRight: return {1, 0};
        case ReferencePoint::centerLeft: return {0, 0.5};
        case ReferencePoint::centerRight: return {1, 0.5};
        case ReferencePoint::bottomLeft: return {0, 1};
        case ReferencePoint::bottomCenter: return {0.5, 1};
        case ReferencePoint::bottomRight: return {1, 1};
    }
    // Reached only by a value outside the enumerators, which is treated as center.
    return {0.5, 0.5};
}

void fillWith(eng::DisplayObject& node, const ColorChannels& c) {
    // The cast to Shape is valid only for these two kinds, so other nodes are left untouched.
    // Channels are scaled from 0..255 to 0..1, so 51 becomes 0.2.
    if (node.kind() == eng::NodeKind::rect || node.kind() == eng::NodeKind::circle)
        static_cast<eng::Shape&>(node).setFillColor(c[0] / 255, c[1] / 255, c[2] / 255);
}

}  // namespace

// Works on a copy and lays the patch over it field by field. A property added to both structs also
// needs its own line here, or the value given for it is silently dropped.
ParticleProps mergeTables(const ParticleProps& first, const ParticlePropsPatch& second) {
    ParticleProps r = first;
    over(r.scaleStart, second.scaleStart);
    over(r.scaleVariation, second.scaleVariation);
    over(r.scaleInSpeed, second.scaleInSpeed);
    over(r.scaleOutSpeed, second.scaleOutSpeed);
    over(r.scaleMax, second.scaleMax);
    over(r.scaleOutDelay, second.scaleOutDelay);
    over(r.velocityStart, second.velocityStart);
    over(r.velocityVariation, second.velocityVariation);
    over(r.velocityChange, second.velocityChange);
    over(r.directionVariation, second.directionVariation);
    over(r.rotationStart, second.rotationStart);
    over(r.rotationVariation, second.rotationVariation);
    over(r.rotationChange, second.rotationChange);
    over(r.alphaStart, second.alphaStart);
    over(r.alphaVariation, second.alphaVariation);
    over(r.fadeInSpeed, second.fadeInSpeed);
    over(r.fadeOutSpeed, second.fadeOutSpeed);
    over(r.fadeOutDelay, second.fadeOutDelay);
    over(r.bounceX, second.bounceX);
    over(r.bounceY, second.bounceY);
    over(r.bounciness, second.bounciness);
    over(r.killOutsideScreen, second.killOutsideScreen);
    over(r.lifeTime, second.lifeTime);
    over(r.imagePath, second.imagePath);
    over(r.imageWidth, second.imageWidth);
    over(r.imageHeight, second.imageHeight);
    over(r.text, second.text);
    over(r.shape, second.shape);
    over(r.colorStart, second.colorStart);
    over(r.colorChange, second.colorChange);
    over(r.referencePoint, second.referencePoint);
    over(r.autoOrientation, second.autoOrientation);
    over(r.spriteSet, second.spriteSet);
    over(r.animSequence, second.animSequence);
    return r;
}

// _lastTimeStamp is declared before clock_, so it is initialised first and reads the parameter
// before that is moved into the member.
ParticleZindle::ParticleZindle(eng::Display& display, eng::Console& console, Clock clock, RandomBits random)
    : _lastTimeStamp(clock()), display_(display), console_(console), clock_(std::move(clock)),
      random_(std::move(random)) {}

// The values go to the console only; the exception carries just the text.
template <typename... Values>
void ParticleZindle::fail(const std::string& text, const Values&... values) {
    console_.print(text, values...);
    throw ParticleError(text);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The result
// is at least 0 and always below 1, which randomPick relies on to stay within n.
double ParticleZindle::randomFraction() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

// One-based pick: with n = 3, a fraction of 0.5 gives floor(1.5) + 1 = 2. Callers that index a
// vector subtract 1 and must rule out n = 0 first, since that would still give 1.
std::size_t ParticleZindle::randomPick(std::size_t n) {
    return 1 + static_cast<std::size_t>(std::floor(randomFraction() * static_cast<double>(n)));
}

// Returns the one shared string for a name, so that governingOf can compare names by address.
// Entries are not removed from names_, so equal names keep the same address for the engine's whole
// life.
std::shared_ptr<const std::string> ParticleZindle::intern(const std::string& name) {
    for (const auto& n : names_)
        if (*n == name) return n;
    return names_.emplace_back(std::make_shared<const std::string>(name));
}

// ---- Records ----

std::shared_ptr<Emitter> ParticleZindle::newEmitter(Emitter props, std::optional<std::string> name) {
    auto emitter = std::make_shared<Emitter>(std::move(props));
    if (name) emitter->name = std::move(name);
    // Links refer to emitters by name, so links made for a replaced emitter apply to the new one
    // as well.
    if (emitter->name) pool(_emitterPool, *emitter->name, emitter, console_);
    return emitter;
}

std::shared_ptr<ParticleType> ParticleZindle::newParticleType(const std::string& name, const ParticlePropsPatch& prop) {
    // _newParticle dereferences lifeTime without a check, so a type lacking one must be turned
    // away here, before it is pooled.
    if (!prop.lifeTime) fail("particle type needs a lifeTime", name);
    auto type = std::make_shared<ParticleType>();
    type->name = name;
    type->prop = mergeTables(defaultParticleProps, prop);
    pool(_particleTypePool, name, type, console_);
    return type;
}

void ParticleZindle::listEmitters() const {
    console_.print("All emitter");
    for (const auto& entry : _emitterPool) console_.print(" emitter : ", entry.name);
}

std::shared_ptr<Emitter> ParticleZindle::getEmitter(const std::string& name) const {
    return findPooled(_emitterPool, name);
}

std::shared_ptr<ParticleType> ParticleZindle::getParticleType(const std::string& name) const {
    return findPooled(_particleTypePool, name);
}

std::optional<double> ParticleZindle::getEmitterScale(const std::string& name) const {
    if (auto emitter = getEmitter(name)) return emitter->emitterScale;
    return std::nullopt;
}

void ParticleZindle::deleteEmitter(const std::string& name) {
    auto it = std::find_if(_emitterPool.begin(), _emitterPool.end(), [&](const auto& e) { return e.name == name; });
    if (it == _emitterPool.end()) return;
    // This copy keeps the record alive past the erase, so DEMOLISH runs on it when its name can no
    // longer be found in the pool.
    std::shared_ptr<Emitter> emitter = it->record;
    _emitterPool.erase(it);
    emitter->DEMOLISH(console_);
}

bool ParticleZindle::emitterIsActive(const std::string& name) const {
    auto emitter = getEmitter(name);
    return emitter && emitter->active;
}

void ParticleZindle::setEmitterTarget(const std::string& emitterName, std::optional<eng::NodePtr> target,
                                      bool autoRotate, double rotationOffset, double xOffset, double yOffset) {
    auto emitter = getEmitter(emitterName);
    if (!emitter) fail("emiiter not exist", emitterName);
    // An empty optional means "no target", while an engaged one holding null is an error. The
    // check comes before any write, so a failed call leaves the emitter's present target in place.
    if (target && !*target) fail("taget type must be vantor display object");
    if (target)
        emitter->followObjInfo = FollowObjInfo{*target, autoRotate, rotationOffset, xOffset, yOffset};
    else
        emitter->followObjInfo.reset();
}

// ---- Start, stop and links ----

void ParticleZindle::startEmitter(const std::string& name, bool burst) {
    if (auto emitter = getEmitter(name)) startEmitter(*emitter, burst);
}

// Rearms every link of the emitter, whether or not it had finished. _activePtCount becomes the
// number of links still to end, which _generateAParticleType counts down. An emitter without a
// name cannot have links, so it is only marked active.
void ParticleZindle::startEmitter(Emitter& emitter, bool burst) {
    emitter.active = true;
    emitter._activePtCount = 0;
    if (!emitter.name) return;
    const std::string name = *emitter.name;
    for (auto& link : _EPLink)
        if (link.emitterName == name) {
            // With delay 200 and duration 1000 the counters start at -200 and 1200. The link emits
            // once 200 ms have been added to the first and ends when 1200 ms have been taken from
            // the second, which leaves a window of 1000 ms.
            link._delay = -link.delay;
            link._duration = link.delay + link.duration;
            ++emitter._activePtCount;
        }
    // A burst is a single step, so a link emits in it only if its delay is below deltaT and its
    // delay plus duration is above it. The emission rate must also yield at least one whole
    // particle for that deltaT.
    if (!burst) return;
    // Indices, since a link step may start this emitter again (fresh counters, same links).
    for (std::size_t i = 0; i < _EPLink.size(); ++i) {
        EmissionLink& link = _EPLink[i];
        if (link.emitterName == name && link._duration && *link._duration > 0) _generateAParticleType(link);
    }
    // Set after the steps, because a looping emitter whose links all ended in the burst has just
    // been made active again.
    emitter.active = false;
    emitter._activePtCount = 0;
}

void ParticleZindle::stopEmitter(const std::string& name) {
    if (auto emitter = getEmitter(name)) stopEmitter(*emitter);
}

void ParticleZindle::stopEmitter(Emitter& emitter) { emitter.active = false; }

void ParticleZindle::attachParticleType(const std::string& emitterName, const std::string& particleTypeName,
                                        double emissionRate, double duration, double delay) {
    if (!getEmitter(emitterName) || !getParticleType(particleTypeName))
        fail("emiiter or particle type not exist", emitterName, particleTypeName);
    // Updating an existing pair leaves _delay and _duration alone, so a running link keeps its
    // current window and takes the new duration and delay at the next start. The new rate counts
    // from the next step.
    for (auto& link : _EPLink)
        if (link.emitterName == emitterName && link.particleTypeName == particleTypeName) {
            link.emissionRate = emissionRate;
            link.duration = duration;
            link.delay = delay;
            link._skipCnt = 1;
            return;
        }
    // The new link has no _duration yet, and runActiveEmitters skips such links, so it stays idle
    // until startEmitter is called, even if the emitter is already active.
    _EPLink.push_back({.emitterName = emitterName,
                       .particleTypeName = particleTypeName,
                       .emissionRate = emissionRate,
                       .duration = duration,
                       .delay = delay});
}

void ParticleZindle::detachParticleTypes(const std::string& emitterName,
                                         const std::optional<std::string>& particleTypeName) {
    if (!getEmitter(emitterName)) fail("emiiter not exist", emitterName);
    if (particleTypeName && getParticleType(*particleTypeName))
        std::erase_if(_EPLink, [&](const EmissionLink& l) {
            return l.emitterName == emitterName && l.particleTypeName == *particleTypeName;
        });
    else
        std::erase_if(_EPLink, [&](const EmissionLink& l) { return l.emitterName == emitterName; });
}

// ---- Empty, freeze and wake ----

void ParticleZindle::cleanUp() {
    // Makes sure a freeze is pending, because wakeup returns early without one and would then not
    // set active. An earlier freeze is ended by the same call.
    freez();
    // Particles hold their display objects only weakly, so clearing the list alone would leave
    // those objects in the scene.
    for (auto& p : _activeParticles) _deleteParticle(p);
    _activeParticles.clear();
    _EPLink.clear();
    for (auto& entry : _particleTypePool) entry.record->DEMOLISH(console_);
    _particleTypePool.clear();
    for (auto& entry : _emitterPool) entry.record->DEMOLISH(console_);
    _emitterPool.clear();
    wakeup();
}

void ParticleZindle::freez() {
    active = false;
    if (!_freezeTime) _freezeTime = clock_();
}

void ParticleZindle::wakeup() {
    if (!_freezeTime) return;
    // Keeps each particle's remaining time: frozen at 3000 and woken at 4500, a kill time of 5000
    // moves to 6500, still 2000 ms ahead. Link counters need no shift, as they change only by
    // deltaT in steps that run.
    double frozen = static_cast<double>(clock_() - *_freezeTime);
    for (auto& p : _activeParticles) {
        p._createTime += frozen;
        p.killTime += frozen;
        p._fadeOutTime += frozen;
        p._scaleOutTime += frozen;
    }
    active = true;
    _freezeTime.reset();
}

// ---- The frame step ----

void ParticleZindle::enterFrame() {
    // Measured before the active check, so frames that pass while frozen keep moving the time base
    // and the first frame after wakeup sees no jump in deltaT.
    deltaT = static_cast<double>(clock_() - _lastTimeStamp);
    _lastTimeStamp = clock_();
    if (!active) return;
    // Moving comes before emitting, so a particle born in this frame is first moved in the next
    // one.
    moveParticles();
    runActiveEmitters();
}

void ParticleZindle::moveParticles() {
    // The cached entries point into pooled types and hold emitter rotations, both of which may
    // change between frames, so they are looked up afresh for each pass.
    governing_.clear();
    lastGoverning_ = 0;
    const double stamp = static_cast<double>(_lastTimeStamp);
    // The clock does not move within a frame, so one reading serves every particle.
    const double now = static_cast<double>(clock_());
    // Nothing is born during this pass, so walking the first `count` entries is the snapshot;
    // survivors are packed to the front in their order.
    const std::size_t count = _activeParticles.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Particle& p = _activeParticles[i];
        bool alive;
        // The comparison is strict: a particle whose kill time equals the frame's stamp gets one
        // more move.
        if (p.killTime < stamp) {
            _deleteParticle(p);
            alive = false;
        } else {
            alive = _moveParticle(p, governingOf(p), now);
        }
        if (alive) {
            // Closes gaps as it goes: if the second of three particles dies, the third moves into
            // slot 1 and the erase below drops slot 2. The test avoids moving an entry onto
            // itself.
            if (kept != i) _activeParticles[kept] = std::move(p);
            ++kept;
        }
    }
    _activeParticles.erase(_activeParticles.begin() + static_cast<std::ptrdiff_t>(kept),
                           _activeParticles.begin() + static_cast<std::ptrdiff_t>(count));
}

// Works from a list of shared pointers taken up front, so the emitters stay alive and the set is
// fixed for the whole pass.
void ParticleZindle::runActiveEmitters() {
    std::vector<std::shared_ptr<Emitter>> emitters;
    for (const auto& entry : _emitterPool)
        if (entry.record->active) emitters.push_back(entry.record);
    std::vector<std::size_t> running;
    for (const auto& emitter : emitters) {
        if (!emitter->name) continue;
        // The running links are listed before any is stepped. When the last link of a looping
        // emitter ends, the restart rearms all its links, and without this list the later ones
        // could step again in the same frame.
        running.clear();
        for (std::size_t i = 0; i < _EPLink.size(); ++i) {
            const EmissionLink& link = _EPLink[i];
            if (link.emitterName == *emitter->name && link._duration && *link._duration > 0) running.push_back(i);
        }
        for (std::size_t i : running) _generateAParticleType(_EPLink[i]);
    }
}

// Finds the type and emitter for a particle once per name pair and frame, so the pool search,
// cosine and sine are not repeated for each particle. The last hit is tried first, as neighbours
// in the list often come from the same link. The returned reference holds only until the next
// call, which may grow the vector.
const ParticleZindle::Governing& ParticleZindle::governingOf(const Particle& p) {
    const std::string* typeName = p.PTypeName.get();
    const std::string* emitterName = p.emitterName.get();
    auto matches = [&](const Governing& g) { return g.typeName == typeName && g.emitterName == emitterName; };
    if (lastGoverning_ < governing_.size() && matches(governing_[lastGoverning_])) return governing_[lastGoverning_];
    for (std::size_t i = 0; i < governing_.size(); ++i)
        if (matches(governing_[i])) {
            lastGoverning_ = i;
            return governing_[i];
        }
    auto type = getParticleType(*typeName);
    auto emitter = getEmitter(*emitterName);
    // A particle whose emitter was deleted changes velocity along 0 degrees.
    double rotation = emitter ? emitter->rotation.value_or(0) * radiansPerDegree : 0;
    governing_.push_back({typeName, emitterName, type && type->prop ? &*type->prop : nullptr, std::cos(rotation),
                          std::sin(rotation)});
    lastGoverning_ = governing_.size() - 1;
    return governing_.back();
}

// ---- Link step and emission ----

void ParticleZindle::_generateAParticleType(EmissionLink& link) {
    link._delay = link._delay.value_or(0) + deltaT;
    link._duration = link._duration.value_or(0) - deltaT;
    if (*link._delay <= 0) return;
    if (*link._duration <= 0) {
        if (auto emitter = getEmitter(link.emitterName)) {
            emitter->_activePtCount -= 1;
            // The last link to end decides for the whole emitter. A loop restart only resets the
            // counters; emission goes on from the next step, since this one returns below.
            if (emitter->_activePtCount == 0) {
                if (emitter->loop)
                    startEmitter(link.emitterName);
                else
                    stopEmitter(link.emitterName);
            }
        }
        return;
    }
    _newParticle(link);
}

void ParticleZindle::_newParticle(EmissionLink& link) {
    auto type = getParticleType(link.particleTypeName);
    if (!type || !type->prop) return;
    auto emitter = getEmitter(link.emitterName);
    // Low rates gather over frames through _skipCnt. At 10 per second and 33 ms the product is
    // 0.33, 0.66, 0.99, then 1.32, so the fourth step emits one particle and the count returns to
    // 1. The part after the decimal point is not carried over.
    double share = std::floor(link.emissionRate * deltaT * 0.001 * link._skipCnt);
    if (share == 0)
        link._skipCnt += 1;
    else
        link._skipCnt = 1;
    // Written as a negation so that NaN is caught along with zero and negative shares, before the
    // conversion to an integer.
    if (!(share >= 1)) return;
    eng::GroupPtr group = emitter ? emitter->group.lock() : nullptr;
    // A missing emitter also arrives here as a null group, so past this point emitter may be
    // dereferenced.
    if (!group || group->removed()) {
        console_.print("emitter has no group, nothing emitted", link.emitterName);
        return;
    }
    const ParticleProps& props = *type->prop;
    auto emitterName = intern(emitter->name.value_or(link.emitterName));
    auto typeName = intern(*type->name);
    const double emitterRotation = emitter->rotation.value_or(0);
    const auto n = static_cast<long long>(share);
    for (long long i = 0; i < n; ++i) {
        Made made = makeDisplayObject(props, *emitter, group);
        // No source set, an empty file list or a missing image yields no node; that particle is
        // skipped.
        if (!made.node) continue;
        eng::DisplayObject& node = *made.node;
        const double now = static_cast<double>(clock_());
        Particle p;
        p.node = made.node;
        // Read back from the node, so the simulation starts exactly where the object was placed,
        // without asking the emitter for a position a second time.
        p.x = node.x();
        p.y = node.y();
        // The spread goes to one side only: with an emitter rotation of 90 and a variation of 30,
        // directions run from 90 up to just under 120 degrees.
        const double direction = randomFraction() * props.directionVariation + emitterRotation;
        // emitterScale multiplies only the start scale: a start of 0.5 at emitterScale 2 with a
        // variation of 0.2 gives 1.0 up to just under 1.2.
        p.scale = props.scaleStart * emitter->emitterScale + randomFraction() * props.scaleVariation;
        p.rotation = props.rotationStart + std::floor(randomFraction() * props.rotationVariation);
        p.alpha = props.alphaStart;
        const double speed = props.velocityStart + randomFraction() * props.velocityVariation;
        node.setScale(p.scale);
        node.setRotation(p.rotation);
        node.setAlpha(p.alpha);
        // Turns pixels per second into pixels per frame: 100 at 0 degrees with a deltaT of 33
        // gives 3.3. _moveParticle adds this value as it is, without scaling by later frame times.
        p.xSpeed = speed * std::cos(direction * radiansPerDegree) * deltaT * 0.001;
        p.ySpeed = speed * std::sin(direction * radiansPerDegree) * deltaT * 0.001;
        p.killTime = *props.lifeTime + now;
        p._fadeOutTime = props.fadeOutDelay + now;
        p._scaleOutTime = props.scaleOutDelay + now;
        p.emitterName = emitterName;
        p.isPhysicalParticle = false;
        p.PTypeName = typeName;
        p._createTime = now;
        p.color = made.color;
        if (props.referencePoint) {
            eng::Vec2 anchor = anchorOf(*props.referencePoint);
            node.setAnchor(anchor.x, anchor.y);
        }
        _activeParticles.push_back(std::move(p));
    }
}

// The first source that is set wins, in the order sprite, image, text, shape; the others are then
// ignored, even if the image cannot be made. Only a shape hands back a colour, so colorChange has
// no effect on the other kinds.
ParticleZindle::Made ParticleZindle::makeDisplayObject(const ParticleProps& props, const Emitter& emitter,
                                                       const eng::GroupPtr& group) {
    if (props.spriteSet) {
        std::shared_ptr<eng::Sprite> sprite = display_.newSprite(*props.spriteSet, group);
        sprite->setPosition(emitter.getNewX(), emitter.getNewY());
        if (props.animSequence) sprite->setSequence(*props.animSequence);
        sprite->play();
        return {sprite, std::nullopt};
    }
    if (props.imagePath) {
        const FileList& files = *props.imagePath;
        if (files.empty()) return {};
        const std::string& file = files[randomPick(files.size()) - 1];
        if (display_.images().info(file).missing) return {};
        // The given size is used only when both width and height are set.
        std::shared_ptr<eng::Image> image = props.imageWidth && props.imageHeight
                                                ? display_.newImage(file, *props.imageWidth, *props.imageHeight, group)
                                                : display_.newImage(file, group);
        image->setPosition(emitter.getNewX(), emitter.getNewY());
        return {image, std::nullopt};
    }
    if (props.text)
        return {display_.newText(*props.text, emitter.getNewX(), emitter.getNewY(), textParticleFont,
                                 textParticleSize, group),
                std::nullopt};
    if (props.shape) {
        const ParticleShape& shape = *props.shape;
        eng::NodePtr node;
        if (shape.type == ShapeType::rect)
            node = display_.newRect(emitter.getNewX(), emitter.getNewY(), shape.width, shape.height, group);
        else
            node = display_.newCircle(emitter.getNewX(), emitter.getNewY(), shape.radius, group);
        if (props.colorStart) fillWith(*node, *props.colorStart);
        return {node, props.colorStart};
    }
    return {};
}

// ---- Motion and deletion ----

bool ParticleZindle::_moveParticle(Particle& p, const Governing& governing, double now) {
    eng::NodePtr node = p.node.lock();  // null once the scene took it: motion goes on unseen
    const ParticleProps* t = governing.props;
    if (!t) {  // no type of its name pooled: it only drifts until its kill time
        p.x += p.xSpeed;
        p.y += p.ySpeed;
        if (node) node->setPosition(p.x, p.y);
        return true;
    }
    const double alphaBefore = p.alpha;
    // 1. Fade out.
    if (p._fadeOutTime < now) {
        p.alpha = std::max(0.0, p.alpha + t->fadeOutSpeed * 0.001 * deltaT);
        if (p.alpha < 0.001) {
            _deleteParticle(p);
            return false;
        }
    }
    // 2. Fade in.
    if (now < p._fadeOutTime && p.alpha < 1) p.alpha = std::min(1.0, p.alpha + t->fadeInSpeed * 0.001 * deltaT);
    // 3. Rotation change, per frame.
    if (t->rotationChange != 0) {
        p.rotation += t->rotationChange;
        if (node) node->setRotation(p.rotation);
    }
    // 4. Velocity change, per frame, along the emitter's rotation.
    if (t->velocityChange != 0) {
        p.xSpeed += t->velocityChange * governing.cosRotation;
        p.ySpeed += t->velocityChange * governing.sinRotation;
    }
    // 5. Move.
    p.x += p.xSpeed;
    p.y += p.ySpeed;
    if (node) {
        node->setPosition(p.x, p.y);
        if (p.alpha != alphaBefore) node->setAlpha(p.alpha);
    }
    // 6. Scale.
    if (t->scaleOutSpeed < 0 || t->scaleInSpeed > 0) {
        if (p._scaleOutTime < now) {
            p.scale += t->scaleOutSpeed * 0.001 * deltaT;
            if (p.scale < 0) {
                _deleteParticle(p);
                return false;
            }
        } else if (now < p._scaleOutTime) {
            p.scale += t->scaleInSpeed * 0.001 * deltaT;
            if (p.scale > t->scaleMax) p.scale = t->scaleMax;
        }
        if (node) node->setScale(p.scale);
    }
    // 7. Colour, per frame.
    if (t->colorChange && p.color) {
        const ColorChannels& change = *t->colorChange;
        if (change[0] != 0 || change[1] != 0 || change[2] != 0) {
            // Clamping keeps the stored colour in range, so a channel at 250 with a change of 10
            // stops at 255 and responds at once if the change later turns negative.
            for (std::size_t c = 0; c < 3; ++c) (*p.color)[c] = std::clamp((*p.color)[c] + change[c], 0.0, 255.0);
            if (node) fillWith(*node, *p.color);
        }
    }
    // 8. Horizontal bounds.
    if (p.x < -screenMargin || p.x > eng::contentWidth + screenMargin) {
        // Bouncing takes precedence over killOutsideScreen. With neither set, the particle flies
        // on out of view until another rule ends it. On a bounce the speed is reversed and scaled:
        // 4 at a bounciness of 0.5 becomes -2.
        if (!t->bounceX && t->killOutsideScreen) {
            _deleteParticle(p);
            return false;
        }
        if (t->bounceX) p.xSpeed = -p.xSpeed * t->bounciness;
    }
    // 9. Vertical bounds.
    if (p.y < -screenMargin || p.y > eng::contentHeight + screenMargin) {
        if (!t->bounceY && t->killOutsideScreen) {
            _deleteParticle(p);
            return false;
        }
        if (t->bounceY) p.ySpeed = -p.ySpeed * t->bounciness;
    }
    return true;
}

// Leaves _activeParticles alone, so moveParticles and cleanUp can call it while walking that list.
// A node the scene has already dropped is skipped.
void ParticleZindle::_deleteParticle(Particle& p) {
    if (auto node = p.node.lock()) node->removeSelf();
    p.node.reset();
}

}  // namespace particles
