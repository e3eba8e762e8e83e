// Stand-ins for what a phone offers and a desktop does not: web addresses, local notifications,
// adverts and the status bar. Each request is recorded (plain vectors, for tests) and printed as one
// console line. Also the platform's name and the memory the process uses.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/console.h"

namespace eng {

// A local notification. No time means "as soon as possible": the stand-in only records it.
struct Notification {
    std::string alert;
    int badge = 0;
    std::string sound;
    std::map<std::string, std::string> custom;
    std::optional<int64_t> timeMs;  // when it should fire, in ms; empty when the caller gave none
};

struct ScheduledNotification {
    int id = 0;
    Notification notification;
};

struct AdInit {
    std::string provider;
    std::string adUnitId;
};

struct AdShow {
    std::string format;
    double x = 0;  // content units
    double y = 0;
};

class PlatformServices {
public:
    // `console` must outlive the services.
    explicit PlatformServices(Console& console) : console_(console) {}

    // With a real window, openURL also hands the address to the system browser; headless, never.
    void setRealWindow(bool real) { realWindow_ = real; }
    bool realWindow() const { return realWindow_; }

    // An empty address does nothing. Otherwise records it, prints "openURL<TAB>address" and, in a
    // real window, opens it with the system's handler.
    void openURL(const std::string& address);
    // Records the notification, prints one line and returns its id (1, 2, ... in order).
    int scheduleNotification(Notification notification);
    // Starts the advert service: records (provider, unit) and prints one line. The listener is
    // kept but never called: no advert network answers on a desktop.
    void initAds(const std::string& provider, const std::string& adUnitId,
                 std::function<void(const std::string&)> listener);
    // Shows an advert of `format` at (x, y): records it and prints one line.
    void showAd(const std::string& format, double x, double y);
    // Records the request and prints one line; a desktop window has no status bar.
    void hideStatusBar();

    // The operating system's name as SDL reports it ("Linux" here).
    std::string platformName() const;
    // Resident memory of this process in KB (from /proc/self/statm); 0 when it cannot be read.
    static double processMemoryKb();

    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    const std::vector<ScheduledNotification>& notifications() const { return notifications_; }
    const std::vector<AdInit>& adInits() const { return adInits_; }
    const std::vector<AdShow>& adShows() const { return adShows_; }
    int statusBarHides() const { return statusBarHides_; }

private:
    Console& console_;
    bool realWindow_ = false;
    std::vector<std::string> openedURLs_;
    std::vector<ScheduledNotification> notifications_;
    std::vector<AdInit> adInits_;
    std::vector<AdShow> adShows_;
    std::function<void(const std::string&)> adListener_;
    int statusBarHides_ = 0;
};

}  // namespace eng
