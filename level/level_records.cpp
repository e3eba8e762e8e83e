/*
 * Answers two lookups: what a kind of piece fixes, read from a constant table by the enum's value,
 * and which style record carries a given name, read from a map built once. findLevelStyle goes
 * through levelStyles, so the first call to either builds the map. Both lookups hand out
 * references or pointers to data that outlives the callers, who must not free it.
 */
#include "level/level_records.h"

#include <cstddef>

#include "level/styles/styles.h"

namespace level {

namespace {

// A ball has no box: its body is the circle, and its image keeps its own size.
constexpr std::array<PieceKindInfo, 7> kindTable{{
    {.image = "vertical-wood.png",
     .imageWidth = 64,
     .imageHeight = 160,
     .myName = "wood",
     .density = woodDensity,
     .bounce = 0,
     .box = verticalWoodShape,
     .circleRadius = 0,
     .shapeAdjusts = true},
    {.image = "horizontal-wood.png",
     .imageWidth = 198,
     .imageHeight = 34,
     .myName = "wood",
     .density = woodDensity,
     .bounce = 0,
     .box = horizontalWoodShape,
     .circleRadius = 0,
     .shapeAdjusts = true},
    {.image = "vertical-stone.png",
     .imageWidth = 104,
     .imageHeight = 114,
     .myName = "stone",
     .density = stoneDensity,
     .bounce = 0,
     .box = stoneShape,
     .circleRadius = 0,
     .shapeAdjusts = true},
    {.image = "tombstone.png",
     .imageWidth = 78,
     .imageHeight = 66,
     .myName = "tomb",
     .density = woodDensity,
     .bounce = 0,
     .box = tombShape,
     .circleRadius = 0,
     .shapeAdjusts = true},
    {.image = "ball.png",
     .imageWidth = 64,
     .imageHeight = 64,
     .myName = "wood",
     .density = 0.6,
     .bounce = 0.5,
     .box = {},
     .circleRadius = 33,
     .shapeAdjusts = false},
    {.image = "monster.png",
     .imageWidth = 66,
     .imageHeight = 40,
     .myName = "monster",
     .density = monsterDensity,
     .bounce = 0,
     .box = monsterShape,
     .circleRadius = 0,
     .shapeAdjusts = true},
    {.image = "monster2.png",
     .imageWidth = 66,
     .imageHeight = 40,
     .myName = "monster",
     .density = monsterDensity,
     .bounce = 0,
     .box = monsterShape,
     .circleRadius = 0,
     .shapeAdjusts = true},
}};

}  // namespace

// The enum value is the index and is not range-checked, so kindTable must keep the order of
// PieceKind: ball is the fifth enumerator, index 4, and finds the circle entry. A new kind needs
// its row at the matching place.
const PieceKindInfo& pieceKindInfo(PieceKind kind) {
    return kindTable[static_cast<std::size_t>(kind)];
}

bool isMonsterKind(PieceKind kind) {
    return kind == PieceKind::monster || kind == PieceKind::monster2;
}

const std::map<std::string, const LevelStyle*, std::less<>>& levelStyles() {
    // Filled by the lambda on the first call and kept from then on; the language makes this
    // initialization run once even with several threads.
    static const std::map<std::string, const LevelStyle*, std::less<>> styles = [] {
        std::map<std::string, const LevelStyle*, std::less<>> byName;
        for (const LevelStyle* style :
             {&styles::story1, &styles::story2, &styles::story3, &styles::story4, &styles::story5,
              &styles::story6, &styles::story7, &styles::story8, &styles::story9, &styles::story10,
              &styles::story11, &styles::story12, &styles::story13, &styles::story14,
              &styles::story15, &styles::story16, &styles::story17, &styles::story18,
              &styles::story19}) {
            // emplace keeps the first record when two share a name, so names must be unique.
            byName.emplace(style->name, style);
        }
        return byName;
    }();
    return styles;
}

const LevelStyle* findLevelStyle(std::string_view name) {
    const auto& styles = levelStyles();
    // The transparent std::less<> compares the string_view directly, without building a
    // std::string. Case matters: "Story1" finds nothing and gives nullptr.
    const auto found = styles.find(name);
    return found == styles.end() ? nullptr : found->second;
}

}  // namespace level
