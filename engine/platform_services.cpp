/*
 * Requests append to a per-kind list or bump a counter and print through the shared console, and
 * need no set order among themselves; the platform name and memory queries touch no member.
 */
#include "engine/platform_services.h"

#include <SDL.h>
#include <unistd.h>

#include <fstream>

namespace eng {

void PlatformServices::openURL(const std::string& address) {
    if (address.empty()) return;
    openedURLs_.push_back(address);
    console_.print("openURL", address);
    // The address is already recorded and printed, so a failed open only adds a second console
    // line with SDL's reason.
    if (realWindow_ && SDL_OpenURL(address.c_str()) != 0) console_.print("openURL failed", SDL_GetError());
}

int PlatformServices::scheduleNotification(Notification notification) {
    // Entries are only ever appended here, so the id is the entry's index plus one: with two
    // stored, the next gets 3.
    const int id = static_cast<int>(notifications_.size()) + 1;
    const std::string when = notification.timeMs ? std::to_string(*notification.timeMs) : "none";
    console_.print("scheduleNotification", id, notification.alert, notification.badge, notification.sound, when);
    // The move empties the parameter, so the console line above has to read its fields first.
    notifications_.push_back({id, std::move(notification)});
    return id;
}

void PlatformServices::initAds(const std::string& provider, const std::string& adUnitId,
                               std::function<void(const std::string&)> listener) {
    adInits_.push_back({provider, adUnitId});
    adListener_ = std::move(listener);
    console_.print("initAds", provider, adUnitId);
}

void PlatformServices::showAd(const std::string& format, double x, double y) {
    adShows_.push_back({format, x, y});
    console_.print("showAd", format, x, y);
}

void PlatformServices::hideStatusBar() {
    ++statusBarHides_;
    console_.print("hideStatusBar");
}

std::string PlatformServices::platformName() const { return SDL_GetPlatform(); }

double PlatformServices::processMemoryKb() {
    std::ifstream statm("/proc/self/statm");
    long long totalPages = 0, residentPages = 0;
    // The first two fields count pages; the total is read only to reach the resident count.
    if (!(statm >> totalPages >> residentPages)) return 0;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return 0;
    // With 4096-byte pages, 2560 resident pages give 2560 * 4096 / 1024 = 10240 KB.
    return static_cast<double>(residentPages) * static_cast<double>(pageSize) / 1024.0;
}

}  // namespace eng
