// The console's record: every line while there are few, only the latest ones in a long session.
#include <gtest/gtest.h>

#include <string>

#include "engine/console.h"

namespace {

struct RecordCase {
    std::size_t printed;
    std::size_t keptAtLeast;
};

class ConsoleRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ConsoleRecord, KeepsTheLatestLinesWithinABound) {
    const RecordCase& c = GetParam();
    eng::Console console(false);
    for (std::size_t i = 0; i < c.printed; ++i) console.line("line\t" + std::to_string(i));

    const auto& lines = console.lines();
    constexpr std::size_t bound = 2 * eng::Console::keptLines;
    EXPECT_GE(lines.size(), c.keptAtLeast);
    EXPECT_LE(lines.size(), bound);
    EXPECT_LE(lines.capacity(), 2 * bound) << "the memory stays bounded too";
    // The kept lines are the latest, oldest first and without a gap.
    const std::size_t first = c.printed - lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], "line\t" + std::to_string(first + i)) << "kept line " << i;
    EXPECT_EQ(console.count("line\t" + std::to_string(c.printed - 1)), 1u);
    // Appended, not "\t" + std::string, about which GCC 12 warns falsely (-Wrestrict).
    std::string oldestKept = "\t";
    oldestKept += std::to_string(c.printed - c.keptAtLeast);
    EXPECT_TRUE(console.contains(oldestKept));
    EXPECT_EQ(console.contains("line\t0"), first == 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ConsoleRecord,
                         ::testing::Values(RecordCase{10, 10},
                                           RecordCase{eng::Console::keptLines * 2, eng::Console::keptLines * 2},
                                           RecordCase{eng::Console::keptLines * 2 + 1, eng::Console::keptLines},
                                           RecordCase{1'000'000, eng::Console::keptLines}));

}  // namespace
