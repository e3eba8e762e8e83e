/*
 * Keeps printed lines in memory, echoes them to standard output when asked, and lets callers
 * search them or format a number as text.
 */
#include "engine/console.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace eng {

void Console::line(const std::string& text) {
    // The older half goes at once, so each line costs a constant time on average.
    if (lines_.size() >= 2 * keptLines) lines_.erase(lines_.begin(), lines_.end() - keptLines);
    lines_.push_back(text);
    if (echo_) {
        std::cout << text << '\n';
        // Flushed per line, so what was printed is not left in the buffer if the program crashes.
        std::cout.flush();
    }
}

std::size_t Console::count(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& l : lines_) n += (l == text);
    return n;
}

bool Console::contains(const std::string& part) const {
    for (const auto& l : lines_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

std::string Console::number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Below 1e15 whole values print in full: %.14g would turn the 15 digits of 123456789012346
    // into 1.2345678901235e+14.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

}  // namespace eng
