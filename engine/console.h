// The console: debugging lines, values separated by a tab. Lines are echoed to standard output
// (when enabled), and the latest of them are kept in memory so tests can read what was printed:
// at least the last `keptLines`, never more than twice as many, so a long session does not grow.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace eng {

class Console {
public:
    static constexpr std::size_t keptLines = 4096;

    explicit Console(bool echo = true) : echo_(echo) {}

    // Prints the values one after the other, separated by a tab, as one line.
    template <typename... Args>
    void print(const Args&... args) {
        std::ostringstream out;
        bool first = true;
        ((out << (first ? "" : "\t") << format(args), first = false), ...);
        line(out.str());
    }
    void line(const std::string& text);

    // The kept lines, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // Number of kept lines equal to `text`, and whether any kept line contains `part`.
    std::size_t count(const std::string& text) const;
    bool contains(const std::string& part) const;
    void clear() { lines_.clear(); }

    // Numbers print the way a script runtime shows them: whole values without a decimal point,
    // others with up to 14 significant digits.
    static std::string number(double v);

private:
    template <typename T>
    static std::string format(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_floating_point_v<T>) return number(static_cast<double>(v));
        else if constexpr (std::is_integral_v<T>) return std::to_string(v);
        else return std::string(v);
    }
    bool echo_;
    std::vector<std::string> lines_;
};

}  // namespace eng
