// Scenes by name. A scene's create() (its `new`) builds the screen and returns its group, which
// the manager shows in its view and removes when the scene is left; clean() releases what
// create() acquired outside that group. Changes have no transition and happen in step 6 of the
// frame in which they were asked for: the outgoing clean() runs, its group is removed, the work
// it started is cancelled, then the incoming create() runs in a fresh scope.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/display_object.h"
#include "engine/handle.h"

namespace eng {

class Scene {
public:
    virtual ~Scene() = default;
    // Builds the scene; the returned group is the scene's view.
    virtual GroupPtr create() = 0;
    // Releases what create() put outside its group. Called when the scene is left.
    virtual void clean() {}
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
public:
    // `releaseScope` cancels the work of a scope; `scopeChanged` makes a scope current.
    SceneManager(std::function<void(ScopeId)> releaseScope, std::function<void(ScopeId)> scopeChanged);

    void registerScene(const std::string& name, SceneFactory factory);
    bool hasScene(const std::string& name) const { return factories_.count(name) > 0; }
    // Asks for a change; applied by applyPending() at the end of the frame. The last ask wins; an
    // ask made while a scene is being built waits for the next frame.
    void gotoScene(const std::string& name);
    // Runs a pending change now (the runtime calls this in step 6 and outside frames).
    void applyPending();
    bool changePending() const { return !pending_.empty(); }

    // The group that holds the current scene's group; placed by the game (e.g. into a root group).
    const GroupPtr& view() const { return view_; }
    const std::string& currentName() const { return currentName_; }
    Scene* current() const { return current_.get(); }
    ScopeId currentScope() const { return scope_; }
    // Number of scene changes made so far.
    int changes() const { return changes_; }

private:
    std::map<std::string, SceneFactory> factories_;
    std::function<void(ScopeId)> releaseScope_;
    std::function<void(ScopeId)> scopeChanged_;
    GroupPtr view_;
    std::unique_ptr<Scene> current_;
    GroupPtr currentGroup_;
    std::string currentName_;
    std::string pending_;
    ScopeId scope_ = 0;
    ScopeId nextScope_ = 1;
    int changes_ = 0;
};

}  // namespace eng
