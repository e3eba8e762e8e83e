/*
 * A scene change has two halves: gotoScene only stores a name, and applyPending later swaps the
 * scenes, using the two callbacks to end the old scope and open the new one.
 */
#include "engine/scene_manager.h"

namespace eng {

SceneManager::SceneManager(std::function<void(ScopeId)> releaseScope, std::function<void(ScopeId)> scopeChanged)
    : releaseScope_(std::move(releaseScope)), scopeChanged_(std::move(scopeChanged)), view_(Group::create()) {}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    factories_[name] = std::move(factory);
}

void SceneManager::gotoScene(const std::string& name) { pending_ = name; }

void SceneManager::applyPending() {
    if (!pending_.empty()) {
        std::string next = std::move(pending_);
        // Cleared before create() runs, so a gotoScene made during the build stays pending.
        pending_.clear();
        auto it = factories_.find(next);
        // An unknown name drops the request and leaves the current scene running.
        if (it == factories_.end()) return;
        if (current_) {
            current_->clean();
            if (currentGroup_) currentGroup_->removeSelf();
            releaseScope_(scope_);
        }
        current_.reset();
        currentGroup_.reset();
        scope_ = nextScope_++;
        // The scope changes before the factory and create() run, so work they start belongs to the
        // new scene.
        scopeChanged_(scope_);
        currentName_ = next;
        ++changes_;
        current_ = it->second();
        currentGroup_ = current_->create();
        if (currentGroup_) view_->insert(currentGroup_);
    }
}

}  // namespace eng
