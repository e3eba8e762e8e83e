// The loading picture of "loadmainmenu" and "loadlevel1": 200 units wider than the content area
// on each side, placed on the stage above the scene manager's view.
#pragma once

#include <memory>

#include "engine/display.h"

namespace scenes {

inline std::shared_ptr<eng::Image> showLoadingPicture(eng::Display& display) {
    auto picture = display.newImage("loading.png", eng::contentWidth + 400, eng::contentHeight);
    picture->setPosition(eng::contentCenterX, eng::contentCenterY);
    return picture;
}

}  // namespace scenes
