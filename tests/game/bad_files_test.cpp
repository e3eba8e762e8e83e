// Damaged and odd files and folders the game meets ("player", "level1.data", the data folder)
// never crash or hang it, and never lose what they held: a file that cannot be used is kept aside
// as "NAME.damaged" before a fresh one is written, anything but a regular file is left in place,
// and a folder that cannot be used is reported once while the game goes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/player_profile.h"
#include "app/shell_fixture.h"
#include "engine/documents.h"
#include "engine/input_script.h"
#include "game/program_fixture.h"
#include "level/level1.h"

namespace {

namespace fs = std::filesystem;

struct BadFiles {
    std::string player;
    std::string best;
    int64_t expectedBest;
};

// Starts a game on these files and walks into level 1 straight away.
void playOn(const BadFiles& files, bool expectDefaultProfile) {
    auto docs = shell_test::freshDir();
    eng::Documents d(docs);
    d.writeText("player", files.player);
    d.writeText("level1.data", files.best);
    shell_test::Game g(docs);
    g.app->start();
    if (expectDefaultProfile) {
        auto saved = d.readText("player");
        ASSERT_TRUE(saved);
        EXPECT_EQ(*eng::parseJson(*saved), app::profileToJson(app::Player{}));
    }
    // Text that is no JSON is kept aside byte for byte; JSON of another shape is replaced.
    EXPECT_EQ(d.readText("player.damaged"), eng::parseJson(files.player) ? std::nullopt : std::optional(files.player));
    g.app->player.currentLevel = 1;
    g.rt->scenes().gotoScene("level1");
    g.runFor(1700);
    auto* lvl = dynamic_cast<level::Level1*>(g.rt->scenes().current());
    ASSERT_TRUE(lvl);
    EXPECT_EQ(lvl->bestScore, files.expectedBest);
    EXPECT_TRUE(lvl->isPlaying);  // the first shot is armed: the level runs
}

TEST(BadFiles, ATableOfCorruptFilesFallsBack) {
    const BadFiles cases[] = {
        {"", "", 0},
        {"{\"version\":4,\"levels\":[", "12a", 0},
        {"\xff\xfe\x00\x01", "-5", 0},
        {"null", "1e5", 0},
        {"[4]", "99999999999999999999999", 0},
        {"{\"version\":\"4\"}", " 42", 42},
        {"{\"version\":3,\"currentLevel\":7}", "42\n", 42},
        {"{\"version\":4", "4.5", 0},
        {"{}", "0x10", 0},
        {"{\"version\":4,\"levels\":[{\"attempts\":1e400}]}", "777", 777},
        {"{\"version\":4,\"levels\":{}}garbage", "777", 777},
    };
    for (const BadFiles& c : cases) {
        SCOPED_TRACE(c.player + " / " + c.best);
        playOn(c, true);
    }
}

TEST(BadFiles, TemporariesOfTheGamesNamesUnderItsOwnProcessIdAreLeftOvers) {
    // A game that is the first process of its container, or started through exec, may get the
    // process id of the run that was killed mid-save: nothing of its own is being written yet.
    auto docs = shell_test::freshDir();
    const std::string own = std::to_string(::getpid());
    shell_test::writeFile(docs / ("player.tmp-" + own + "-0"), "half");
    shell_test::writeFile(docs / ("level1.data.tmp-" + own + "-4"), "12");
    shell_test::writeFile(docs / ("notes.txt.tmp-" + own + "-0"), "another program's");
    shell_test::Game g(docs);
    g.app->start();
    EXPECT_FALSE(fs::exists(docs / ("player.tmp-" + own + "-0")));
    EXPECT_FALSE(fs::exists(docs / ("level1.data.tmp-" + own + "-4")));
    EXPECT_EQ(shell_test::readFile(docs / ("notes.txt.tmp-" + own + "-0")), "another program's");
}

TEST(BadFiles, RandomBytesInBothFilesNeverBreakTheStart) {
    std::mt19937_64 rng(2026);
    for (int i = 0; i < 25; ++i) {
        BadFiles f;
        f.player.resize(rng() % 120);
        for (auto& ch : f.player) ch = static_cast<char>(rng());
        f.best.resize(rng() % 12);
        for (auto& ch : f.best) ch = static_cast<char>('0' + rng() % 12);  // digits and a few others
        bool digitsOnly = !f.best.empty() && f.best.find_first_not_of("0123456789") == std::string::npos;
        f.expectedBest = digitsOnly && f.best.size() < 19 ? std::stoll(f.best) : 0;
        SCOPED_TRACE(f.best);
        playOn(f, !eng::parseJson(f.player));
    }
}

// ---- the program on damaged and odd data folders ----

// A new player's road into level 1 (times in ms of run time), and the shot that wins it with
// the tap that goes on to the result screen.
constexpr const char* intoLevelOne = "at 3000 tap 512 410\nat 3800 tap 62 174\n";
constexpr const char* winningShot = "at 9000 drag 210 518 150 500 300\nat 12800 tap 600 300\n";

// Whether a win of level 1 is saved in the folder: in the profile, or as the best score.
bool winSaved(const fs::path& dataDir) {
    const std::optional<std::string> profile = shell_test::readFile(dataDir / "player");
    const std::optional<nlohmann::json> table = profile ? eng::parseJson(*profile) : std::nullopt;
    const std::optional<app::Player> player = table ? app::profileFromJson(*table) : std::nullopt;
    if (player && player->levels[0].attempts == 1 && player->levels[0].highScore >= 100000) return true;
    const std::string best = shell_test::readFile(dataDir / "level1.data").value_or("");
    return best.size() >= 6 && best.find_first_not_of("0123456789") == std::string::npos;
}

const std::string defaultProfile = *eng::encodeJson(app::profileToJson(app::Player{}));

std::string progressProfile() {
    app::Player p;
    p.levels[2].highScore = 123456;
    p.levels[2].attempts = 2;
    return *eng::encodeJson(app::profileToJson(p));
}

std::string outdatedProfile() {
    auto table = app::profileToJson(app::Player{});
    table["version"] = 3;
    return *eng::encodeJson(table);
}

// What a folder entry is: the text of a regular file, or "FIFO", "folder", "device",
// "link to ..." (what the link leads to), "missing".
std::string describe(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    switch (ec ? fs::file_type::not_found : st.type()) {
        case fs::file_type::not_found: return "missing";
        case fs::file_type::symlink: return "link to " + describe(fs::canonical(p, ec));
        case fs::file_type::fifo: return "FIFO";
        case fs::file_type::socket: return "socket";
        case fs::file_type::directory: return "folder";
        case fs::file_type::character:
        case fs::file_type::block: return "device";
        default: return shell_test::readFile(p).value_or("<unreadable>");
    }
}

void makeFifo(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }

// A socket file nobody listens on (opening it fails).
void makeSocket(const fs::path& p) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof address.sun_path);
    p.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A process id no process ever has: above the largest the kernel gives (2^22).
const std::string noProcess = "999999999";

struct FolderCase {
    const char* name;
    // Lays out what the row needs in its own fresh folder and gives the --data-dir to run on.
    std::function<fs::path(const fs::path& base)> before;
    // Entries afterwards (relative to the --data-dir, "" for the folder itself) as describe() says.
    std::vector<std::pair<std::string, std::string>> after;
    // The one "NAME.damaged" afterwards, as describe() says; none: there is none.
    std::optional<std::pair<std::string, std::string>> keptAside;
    std::vector<std::string> lines;  // each printed exactly once
    int exitCode = 0;
    // Permissions must stop the game as they stop a player: as root, the run is made as
    // program_test::unprivilegedUser (root is stopped by none).
    bool unprivileged = false;
    // The player goes on to win level 1, and the win is saved where the game may save it.
    bool win = false;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// Lays out a fresh data folder inside the row's folder with `lay`.
auto inFolder(std::function<void(const fs::path&)> lay) {
    return [lay](const fs::path& base) {
        fs::create_directory(base / "data");
        lay(base / "data");
        return base / "data";
    };
}

const std::size_t overLimit = eng::Documents::maxFileBytes + 1;

const FolderCase folderCases[] = {
    {"player_with_a_stray_byte", inFolder([](const fs::path& d) { shell_test::writeFile(d / "player", progressProfile() + "x"); }),
     {{"player", defaultProfile}}, {{"player.damaged", progressProfile() + "x"}}, {"kept aside\tplayer -> player.damaged\tnot valid JSON"}},
    {"player_with_a_trailing_NUL",
     inFolder([](const fs::path& d) { shell_test::writeFile(d / "player", progressProfile() + '\0'); }),
     {{"player", defaultProfile}}, {{"player.damaged", progressProfile() + '\0'}}, {"kept aside\tplayer -> player.damaged\tnot valid JSON"}},
    {"player_truncated", inFolder([](const fs::path& d) { shell_test::writeFile(d / "player", progressProfile().substr(0, 40)); }),
     {{"player", defaultProfile}}, {{"player.damaged", progressProfile().substr(0, 40)}}, {"kept aside\tplayer -> player.damaged"}},
    {"player_number_the_parser_refuses",
     inFolder([](const fs::path& d) { shell_test::writeFile(d / "player", R"({"version":4,"soundVolume":1e400})"); }),
     {{"player", defaultProfile}}, {{"player.damaged", R"({"version":4,"soundVolume":1e400})"}}, {"kept aside\tplayer -> player.damaged"}},
    {"player_newest_damage_replaces_an_older_one",
     inFolder([](const fs::path& d) {
         shell_test::writeFile(d / "player.damaged", "older");
         shell_test::writeFile(d / "player", "newer");
     }),
     {{"player", defaultProfile}}, {{"player.damaged", "newer"}}, {"kept aside\tplayer -> player.damaged"}},
    {"player_over_the_size_limit",
     inFolder([](const fs::path& d) {
         shell_test::writeFile(d / "player", progressProfile() + std::string(overLimit - progressProfile().size(), ' '));
     }),
     {{"player", defaultProfile}},
     {{"player.damaged", progressProfile() + std::string(overLimit - progressProfile().size(), ' ')}},
     {"kept aside\tplayer -> player.damaged\tlarger than 1048576 bytes"}},
    {"player_without_read_permission",
     inFolder([](const fs::path& d) {
         shell_test::writeFile(d / "player", progressProfile());
         fs::permissions(d / "player", fs::perms::none);
     }),
     {{"player", defaultProfile}}, {{"player.damaged", progressProfile()}}, {"kept aside\tplayer -> player.damaged\tPermission denied"}, 0, true},
    {"player_is_a_fifo", inFolder([](const fs::path& d) { makeFifo(d / "player"); }), {{"player", "FIFO"}}, std::nullopt,
     {"not a regular file, left in place\tplayer"}},
    {"player_is_a_socket", inFolder([](const fs::path& d) { makeSocket(d / "player"); }), {{"player", "socket"}},
     std::nullopt, {"not a regular file, left in place\tplayer"}},
    {"player_is_a_folder",
     inFolder([](const fs::path& d) {
         fs::create_directory(d / "player");
         shell_test::writeFile(d / "player" / "inside", "kept");
     }),
     {{"player", "folder"}, {"player/inside", "kept"}}, std::nullopt, {"not a regular file, left in place\tplayer"}},
    {"player_linked_elsewhere_is_saved_through_the_link",
     [](const fs::path& d) {
         fs::create_directory(d / "sync");
         shell_test::writeFile(d / "sync" / "profile", outdatedProfile());
         fs::create_directory(d / "data");
         fs::permissions(d / "data", fs::perms::owner_all);  // a private folder: its links are followed
         fs::create_symlink("../sync/profile", d / "data" / "player");
         return d / "data";
     },
     {{"player", "link to " + defaultProfile}, {"../sync/profile", defaultProfile}}, std::nullopt, {}},
    {"best_score_that_is_no_number", inFolder([](const fs::path& d) { shell_test::writeFile(d / "level1.data", "12x"); }),
     {{"level1.data", "0"}}, {{"level1.data.damaged", "12x"}}, {"kept aside\tlevel1.data -> level1.data.damaged\tno best score"}},
    {"best_score_over_the_size_limit",
     inFolder([](const fs::path& d) { shell_test::writeFile(d / "level1.data", std::string(overLimit, '7')); }),
     {{"level1.data", "0"}}, {{"level1.data.damaged", std::string(overLimit, '7')}}, {"kept aside\tlevel1.data -> level1.data.damaged\tlarger than"}},
    {"best_score_with_white_space_is_read",
     inFolder([](const fs::path& d) { shell_test::writeFile(d / "level1.data", " 700000\n"); }),
     {{"level1.data", " 700000\n"}}, std::nullopt, {}},
    {"damaged_player_beside_a_folder_in_the_way",
     inFolder([](const fs::path& d) {
         shell_test::writeFile(d / "player", progressProfile().substr(0, 40));
         fs::create_directory(d / "player.damaged");
         shell_test::writeFile(d / "player.damaged" / "inside", "kept");
     }),
     {{"player", progressProfile().substr(0, 40)}, {"player.damaged/inside", "kept"}}, {{"player.damaged", "folder"}},
     {"cannot keep aside\tplayer", "not saved\tplayer\tit could not be read at start-up"}, 0, false, true},
    {"damaged_best_score_beside_a_folder_in_the_way",
     inFolder([](const fs::path& d) {
         shell_test::writeFile(d / "level1.data", "12x");
         fs::create_directory(d / "level1.data.damaged");
     }),
     {{"level1.data", "12x"}}, {{"level1.data.damaged", "folder"}},
     {"cannot keep aside\tlevel1.data", "not saved\tlevel1.data\tit could not be read at start-up"}, 0, false, true},
    {"best_score_is_a_fifo", inFolder([](const fs::path& d) { makeFifo(d / "level1.data"); }), {{"level1.data", "FIFO"}},
     std::nullopt, {"not a regular file, left in place\tlevel1.data"}},
    {"data_folder_is_a_file",
     [](const fs::path& d) {
         shell_test::writeFile(d / "file", "x");
         return d / "file";
     },
     {{"", "x"}}, std::nullopt, {"cannot save in\t{dir}\tplayer: Not a directory"}},
    {"data_folder_is_dev_null", [](const fs::path&) { return fs::path("/dev/null"); }, {{"", "device"}}, std::nullopt,
     {"cannot save in\t/dev/null\tplayer: Not a directory"}},
    {"data_folder_is_read_only",
     inFolder([](const fs::path& d) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); }),
     {{"player", "missing"}}, std::nullopt, {"cannot save in\t{dir}\tplayer: Permission denied"}, 0, true},
};

class DataFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolder, KeepsWhatItCannotUseAndGoesOn) {
    const FolderCase& c = GetParam();
    const fs::path base = shell_test::freshDir();
    const fs::path dataDir = c.before(base);
    shell_test::writeFile(base / "script", c.win ? std::string(intoLevelOne) + winningShot : intoLevelOne);
    const std::string args = "--headless --frames " + std::string(c.win ? "840" : "450") + " --data-dir " +
                             program_test::quoted(dataDir.string()) + " --script " +
                             program_test::quoted((base / "script").string());
    const bool asOtherUser = c.unprivileged && ::geteuid() == 0;
    if (asOtherUser) program_test::giveTo(program_test::unprivilegedUser, base);
    const program_test::GameRun run =
        asOtherUser ? program_test::runGameAs(program_test::unprivilegedUser, args) : program_test::runGame(args);
    std::error_code ec;
    fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::add, ec);
    // What the row took away from the files is given back, so that their content can be read.
    if (c.unprivileged)
        for (const fs::directory_entry& entry : fs::directory_iterator(dataDir, ec))
            fs::permissions(entry.path(), fs::perms::owner_read, fs::perm_options::add, ec);

    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_NE(run.out.find("going to level \t1"), std::string::npos) << "the game went on:\n" << run.out;
    for (const auto& [name, what] : c.after) EXPECT_EQ(describe(name.empty() ? dataDir : dataDir / name), what) << name;
    for (const char* file : {"player", "level1.data"}) {
        const std::string aside = eng::Documents::asideName(file);
        const bool expected = c.keptAside && c.keptAside->first == aside;
        EXPECT_EQ(describe(dataDir / aside), expected ? c.keptAside->second : "missing") << aside;
    }
    for (std::string line : c.lines) {
        if (auto at = line.find("{dir}"); at != std::string::npos) line.replace(at, 5, dataDir.string());
        const std::size_t first = run.out.find(line);
        EXPECT_NE(first, std::string::npos) << "no line \"" << line << "\" in:\n" << run.out;
        const std::string head = line.substr(0, line.find('\t'));
        EXPECT_EQ(run.out.find(head, first + 1), std::string::npos) << "printed twice:\n" << run.out;
    }
    EXPECT_TRUE(!c.win || winSaved(dataDir)) << "the win is saved where it may be:\n" << run.out;
    fs::remove_all(base, ec);
}

INSTANTIATE_TEST_SUITE_P(Rows, DataFolder, testing::ValuesIn(folderCases),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace

// ---- what saves killed in an earlier run left behind ----

struct LeftOver {
    std::string path;  // in the row's folder: the data folder is "data", where its "player" leads is "sync"
    bool goes;         // removed at start-up; else kept byte for byte
};

TEST(StartUpCleanUp, RemovesOnlyTheGamesOwnTemporariesWhoseWriterEnded) {
    const fs::path base = shell_test::freshDir();
    const std::string ended = std::to_string(program_test::endedProcess());
    // This test runs; as root, the game runs as the unprivileged user, to whom this is another
    // user's process (one it may not signal).
    const std::string running = std::to_string(::getpid());
    const LeftOver leftOvers[] = {
        {"data/player.tmp-" + ended + "-3", true},
        {"data/level1.data.tmp-" + ended + "-0", true},
        {"data/player.tmp-" + ended + "-x", false},
        {"data/player.json.tmp-" + ended + "-0", false},
        {"data/players.tmp-" + ended + "-0", false},
        {"data/player.tmp-" + running + "-0", false},
        {"data/level1.data.tmp-" + noProcess + "-0", true},
        {"data/notes.tmp-12", false},
        {"data/notes.txt.tmp-" + noProcess + "-0", false},
        {"data/lock", false},
        {"data/lock.tmp-" + ended + "-0", false},
        // Saves of "player" go through its link and write their temporaries beside its end.
        {"sync/profile.tmp-" + ended + "-1", true},
        {"sync/profile.tmp-" + running + "-0", false},
        {"sync/player.tmp-" + ended + "-0", false},
        {"sync/notes.tmp-" + ended + "-0", false},
    };
    fs::create_directory(base / "data");
    fs::permissions(base / "data", fs::perms::owner_all);  // a private folder: its links are followed
    fs::create_directory(base / "sync");
    shell_test::writeFile(base / "sync" / "profile", progressProfile());
    fs::create_symlink("../sync/profile", base / "data" / "player");
    for (const LeftOver& left : leftOvers) shell_test::writeFile(base / left.path, "left by " + left.path);

    const std::string args = "--headless --frames 30 --data-dir " + program_test::quoted((base / "data").string());
    const bool asOtherUser = ::geteuid() == 0;
    if (asOtherUser) program_test::giveTo(program_test::unprivilegedUser, base);
    const program_test::GameRun run =
        asOtherUser ? program_test::runGameAs(program_test::unprivilegedUser, args) : program_test::runGame(args);

    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const LeftOver& left : leftOvers)
        EXPECT_EQ(describe(base / left.path), left.goes ? "missing" : "left by " + left.path) << left.path;
    EXPECT_EQ(describe(base / "data" / "player"), "link to " + progressProfile());
    std::error_code ec;
    fs::remove_all(base, ec);
}

// ---- a file that could not be read at start-up ----

// Plays `script` on `g`'s virtual clock as the headless runner does, up to run time `ms`.
void playUntil(shell_test::Game& g, eng::ScriptPlayer& script, int64_t ms) {
    auto runMs = [&g] { return static_cast<int64_t>(g.rt->framesRun() * 1000 / 60); };
    while (runMs() < ms) {
        script.feed(*g.rt, runMs());
        g.rt->runFrame();
    }
}

TEST(UnreadFile, AProfileUnderAnotherProgramsLeaseAtStartUpOutlivesAWinAndIsReadNextTime) {
    const fs::path docs = shell_test::freshDir();
    shell_test::writeFile(docs / "player", progressProfile());
    shell_test::Game g(docs);
    // A sync tool holds a write lease on the profile while the game starts, and lets go at once.
    const auto oldHandler = ::signal(SIGIO, SIG_IGN);  // the lease holder is told of the open
    const int holder = ::open((docs / "player").c_str(), O_WRONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::fcntl(holder, F_SETLEASE, F_WRLCK), 0);
    g.app->start();
    ::fcntl(holder, F_SETLEASE, F_UNLCK);
    ::close(holder);
    ::signal(SIGIO, oldHandler);

    // Two wins of level 1: the second after Restart.
    const eng::ParsedScript parsed = eng::parseScript(std::string(intoLevelOne) + winningShot +
                                                      "at 17000 tap 671 445\n"
                                                      "at 23000 drag 210 518 150 500 300\n"
                                                      "at 26800 tap 600 300\n");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    eng::ScriptPlayer script(parsed.events);
    playUntil(g, script, 27000);
    auto* lvl = dynamic_cast<level::Level1*>(g.rt->scenes().current());
    ASSERT_TRUE(lvl && lvl->resultShown);
    EXPECT_EQ(g.app->player.levels[0].attempts, 2) << "won twice";
    EXPECT_EQ(shell_test::readFile(docs / "player"), progressProfile());
    EXPECT_EQ(shell_test::readFile(docs / "level1.data"), std::to_string(lvl->bestScore)) << "read, so saved";
    const std::vector<std::string>& lines = g.rt->console().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "not saved\tplayer\tit could not be read at start-up"), 1);

    // The game ends; the next one reads the profile.
    g.app.reset();
    g.rt.reset();
    shell_test::Game later(docs);
    later.app->start();
    EXPECT_EQ(later.app->player.levels[2].highScore, 123456);
}
