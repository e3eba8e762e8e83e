// The static world of a level: backgrounds, the three ground tiles, the layout's pieces and the
// final stacking.
#include "level/level1.h"

#include "engine/runtime.h"

namespace level {

namespace {

// Copies the four corners in table order into the vector that BodyDef takes, so the outline keeps
// the winding it has in the kind table.
std::vector<eng::Vec2> boxCorners(const std::array<Corner, 4>& box) {
    std::vector<eng::Vec2> corners;
    for (const Corner& c : box) corners.push_back({c.x, c.y});
    return corners;
}

}  // namespace

void Level1::createBackground() {
    const auto& files = style->tuning.backgroundImages;
    eng::Display& display = rt.display();
    constexpr double width = eng::contentWidth + 500;
    constexpr double height = eng::contentHeight + 300;
    backgroundLeft = display.newImage(files[0], width, height);
    backgroundLeft->setAnchor(0, 0.5);
    // With the anchor on the left edge, x is the picture's left border, so the second picture
    // starts 698 + 824 = 1522 units right of the first, whatever their width.
    backgroundLeft->setPosition(eng::contentCenterX - 698, eng::contentCenterY);
    backgroundRight = display.newImage(files[1], width, height);
    backgroundRight->setAnchor(0, 0.5);
    backgroundRight->setPosition(eng::contentCenterX + 824, eng::contentCenterY);
    worldGroup->insert(backgroundLeft);
    worldGroup->insert(backgroundRight);
}

void Level1::createGround() {
    eng::Display& display = rt.display();
    constexpr double y = eng::contentCenterY + 350;
    const double xs[3] = {0, 1024, style->tuning.thirdGroundX};
    const char* files[3] = {"ground1.png", "ground2.png", "ground1.png"};
    // Pointers to the members let one loop fill all three; raiseLayers later needs the first two
    // by name.
    std::shared_ptr<eng::Image>* tiles[3] = {&groundTile1, &groundTile2, &groundObject3};
    constexpr double cx = eng::contentCenterX;
    for (int i = 0; i < 3; ++i) {
        auto tile = display.newImage(files[i], eng::contentWidth, eng::contentHeight - 580);
        tile->setPosition(xs[i], y);
        tile->setTag("ground");
        eng::BodyDef def;
        def.type = eng::BodyType::staticBody;
        def.density = 1;
        def.bounce = 0;
        def.friction = 0.5;
        // The corners are offsets from the tile's middle: a box 116 high and two contentCenterX
        // wide, narrower in height than nothing else here depends on.
        def.corners = {{-cx, -58}, {cx, -58}, {cx, 58}, {-cx, 58}};
        rt.physics().addBody(tile, def);
        *tiles[i] = tile;
    }
    for (auto* tile : tiles) worldGroup->insert(*tile);
}

// Call it after the ground, the slingshot and the groups exist, because raiseLayers at the end
// dereferences them.
void Level1::buildLayout() {
    // The layout's own values.
    const LevelLayout& layout = style->layout;
    bestScoreStem = layout.bestScoreStem;
    // Taken from the layout, not counted from the pieces, so the two must agree: the turn flow
    // reads a value below 1 as a won level.
    monstersLeft = layout.monsterCount;
    position = layout.position;
    xShape = layout.xShape;
    yShape = layout.yShape;
    // The pieces, each with its body and listener, in the layout's order.
    eng::Display& display = rt.display();
    for (const PieceSpec& spec : layout.pieces) {
        const PieceKindInfo& kind = pieceKindInfo(spec.kind);
        auto piece = std::make_shared<Piece>();
        piece->spec = &spec;
        // The adjustment resizes the picture only; the body below keeps the kind's own box or
        // radius. With xShape -10 and yShape 30 a piece is drawn 10 narrower and 30 taller.
        const double w = kind.shapeAdjusts ? kind.imageWidth + xShape : kind.imageWidth;
        const double h = kind.shapeAdjusts ? kind.imageHeight + yShape : kind.imageHeight;
        piece->image = display.newImage(kind.image, w, h);
        piece->image->setPosition(spec.x + position, spec.y);
        piece->image->setTag(kind.myName);

        eng::BodyDef def;
        def.type = eng::BodyType::dynamicBody;
        def.density = kind.density;
        def.bounce = kind.bounce;
        def.friction = spec.friction;
        if (kind.circleRadius > 0)
            def.radius = kind.circleRadius;
        else
            def.corners = boxCorners(kind.box);
        eng::Body* body = rt.physics().addBody(piece->image, def);

        // The listeners hold this plain pointer. It stays good after the move into pieces, since
        // moving a shared_ptr leaves the Piece where it is, but the Piece must outlive its
        // listeners.
        Piece* p = piece.get();
        // The monster test comes first, so a monster gets the monster listener even if its spec is
        // also breakable; a piece that is neither gets no listener.
        if (isMonsterKind(spec.kind)) {
            piece->hasIsHit = true;
            if (body)
                body->setPostCollisionListener(
                    [this, p](const eng::PostCollisionEvent& e) { onMonsterPostCollision(*p, e); });
        } else if (spec.breakable) {
            piece->hasIsHit = true;
            if (body)
                body->setPostCollisionListener(
                    [this, p](const eng::PostCollisionEvent& e) { onBlockPostCollision(*p, e); });
        }
        piecesGroup->insert(piece->image);
        pieces.push_back(std::move(piece));
    }
    raiseLayers();
}

// Each call puts its object above the earlier ones, so the order matters: pieces, then the first
// two ground tiles, then the poof. The third tile is not raised and stays beneath the pieces.
void Level1::raiseLayers() {
    worldGroup->insert(piecesGroup);
    groundTile1->toFront();
    groundTile2->toFront();
    greenPoof->toFront();
    hudGroup->toFront();
}

}  // namespace level
