// utils: tables to files and back, and the two console dumps.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "engine/documents.h"

namespace {

using shell_test::Game;

TEST(Utils, SavesAndLoadsATableAndLoadsNothingForABadFile) {
    Game g;
    nlohmann::json table = {{"a", 1}, {"b", {{"c", "text"}, {"d", nlohmann::json::array({1.5, true})}}}};
    EXPECT_TRUE(g.app->utils.saveTable(table, "t"));
    EXPECT_EQ(g.app->utils.loadTable("t"), table);
    EXPECT_EQ(g.app->utils.loadTable("nothing-here"), std::nullopt);
    shell_test::writeFile(g.docs / "bad", "{\"a\":");
    EXPECT_EQ(g.app->utils.loadTable("bad"), std::nullopt);
    EXPECT_EQ(shell_test::readFile(g.docs / "bad"), "{\"a\":") << "a plain read leaves the file where it is";
    EXPECT_FALSE(std::filesystem::exists(g.docs / "bad.damaged"));
    EXPECT_FALSE(g.app->utils.saveTable(table, "../outside"));
}

// Another program's write lease on a file (as a sync tool may hold), for as long as this lives:
// an open that does not wait is refused for now.
class WriteLease {
public:
    explicit WriteLease(const std::filesystem::path& file)
        : oldHandler_(::signal(SIGIO, SIG_IGN)),  // the lease holder is told of the open
          fd_(::open(file.c_str(), O_WRONLY)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::fcntl(fd_, F_SETLEASE, F_WRLCK), 0);
    }
    ~WriteLease() {
        ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        ::close(fd_);
        ::signal(SIGIO, oldHandler_);
    }
    WriteLease(const WriteLease&) = delete;
    WriteLease& operator=(const WriteLease&) = delete;

private:
    void (*oldHandler_)(int);
    int fd_;
};

TEST(Utils, AProfileThatCannotBeOpenedForNowIsLeftInPlace) {
    Game g;
    shell_test::writeFile(g.docs / "player", "{\"version\":4}");
    // The file is fine and must stay where it is.
    const app::LoadedTable loaded = [&g] {
        WriteLease lease(g.docs / "player");
        return g.app->utils.readTable("player");
    }();
    EXPECT_EQ(loaded.file, app::FileState::leftInPlace);
    EXPECT_EQ(loaded.table, std::nullopt);
    EXPECT_EQ(shell_test::readFile(g.docs / "player"), "{\"version\":4}");
    EXPECT_FALSE(std::filesystem::exists(g.docs / "player.damaged"));
    const std::vector<std::string> said = {"cannot read, left in place\tplayer\tResource temporarily unavailable"};
    EXPECT_EQ(g.rt->console().lines(), said);
}

TEST(Utils, AFileLeftInPlaceIsNotSavedOverUntilAReadFindsIt) {
    // The level reads its best score at every start: a read that works again lets saves through.
    Game g;
    shell_test::writeFile(g.docs / "level1.data", "700");
    const auto readBest = [&g] {
        return g.app->utils.readUsableFile("level1.data", [](const std::string&) { return true; }, "");
    };
    {
        WriteLease lease(g.docs / "level1.data");
        EXPECT_EQ(readBest().state, app::FileState::leftInPlace);
    }
    EXPECT_FALSE(g.rt->documents().writeText("level1.data", "0"));
    EXPECT_EQ(shell_test::readFile(g.docs / "level1.data"), "700");
    EXPECT_EQ(readBest().text, "700");
    EXPECT_TRUE(g.rt->documents().writeText("level1.data", "800"));
    EXPECT_EQ(shell_test::readFile(g.docs / "level1.data"), "800");
}

TEST(Utils, PrintTableShowsInnerValuesAndDeeperTablesAsBraces) {
    Game g;
    nlohmann::json table = {{"a", 1}, {"t", {{"n", {1, 2}}, {"x", "s"}, {"y", 2.5}}}};
    g.app->utils.printTable(table);
    std::vector<std::string> expected = {"a\t1", "t\t{..} s 2.5 "};
    EXPECT_EQ(g.rt->console().lines(), expected);
}

TEST(Utils, PrintMemoryUsedWritesMemoryAndTextureOnOneLine) {
    Game g;
    g.app->utils.printMemoryUsed();
    ASSERT_EQ(g.rt->console().lines().size(), 1u);
    const std::string& line = g.rt->console().lines()[0];
    double kb = -1, mib = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "MEMORY = %lf KB\tTEXTURE = %lf", &kb, &mib), 2) << line;
    EXPECT_GT(kb, 0);
    EXPECT_GE(mib, 0);
    std::size_t unit = line.find(" KB\t");
    ASSERT_NE(unit, std::string::npos);
    EXPECT_EQ(line[unit - 4], '.') << "three decimals: " << line;
}

}  // namespace
