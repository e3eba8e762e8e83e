/*
 * Runs Documents against real folders on disk, and parseJson and encodeJson against short literal
 * texts. The fixture only picks and clears a path; the folder itself is made by the Documents
 * constructor or by the test. The tests write through Documents and then look at the disk with
 * plain streams and system calls, so that a wrong write cannot be hidden by a read that is wrong
 * in the same way. Permissions, the file size limit and the umask belong to the disk or the whole
 * process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/documents.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards (permissions and limits restored first).
class DocumentsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side apart. A parameterized test's
        // name holds a slash, which would make the leaf a nested path, so slashes become
        // underscores below.
        std::string leaf = std::string("bvt-documents-") + std::to_string(::getpid()) + "-" + info->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / leaf;
        // Clears what an earlier run may have left under this name. The folder is not created
        // here: several tests need to see who creates it.
        fs::remove_all(dir);
        ::getrlimit(RLIMIT_FSIZE, &savedLimit);
    }
    void TearDown() override {
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
        ::signal(SIGXFSZ, SIG_DFL);
        // The calls with an error code do not throw when a test has already removed the folder.
        // Owner permissions come back before the removal, because entries cannot be deleted from a
        // folder without write permission.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    static std::string fileBytes(const fs::path& p) {
        // A missing file gives an empty string, just as an empty file does, so a comparison with
        // "" alone does not prove that the file is there.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Temporaries are named after their target; none may outlive a write.
    int leftoverTemporaries() const {
        int n = 0;
        std::error_code ec;
        // If the folder cannot be opened, the error goes into ec and the loop sees no entries, so
        // the count is then 0. Only this folder is searched, not those below it.
        for (const auto& e : fs::directory_iterator(dir, ec))
            n += e.path().filename().string().find(".tmp-") != std::string::npos;
        return n;
    }

    fs::path dir;
    rlimit savedLimit{};
};

// Bytes a text file rarely holds, so that "byte for byte" means it.
const std::string oldProfile("{\"version\":4}\n\0old\r\n", 20);

// ---- atomic replace ------------------------------------------------------------------------

struct FailedWrite {
    const char* what;
    const char* name;           // the file written
    bool targetIsFolder;        // the "old file" is a folder with a file inside
    bool permissionsMatter;     // root ignores folder permissions: skip then
    // Called after the old file is written and before the write that must fail. The lambdas in the
    // table capture nothing, which lets them convert to this plain function pointer.
    void (*breakFolder)(const fs::path& dir);
    // Matters for the size limit row, where it must exceed the 64 bytes allowed: 100000 does. The
    // other rows fail whatever the size.
    std::size_t textSize;       // what the failing write tries to put there
};

const FailedWrite failedWrites[] = {
    {"read-only folder", "player", false, true,
     [](const fs::path& d) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); }, 100},
    {"write over the file size limit", "player", false, false,
     [](const fs::path&) {
         ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing us
         rlimit small{};
         ::getrlimit(RLIMIT_FSIZE, &small);
         // Only the soft limit goes down. The hard limit stays as read, since a process without
         // privileges could not raise it again. The 20 bytes of the old profile were written
         // before this.
         small.rlim_cur = 64;
         ::setrlimit(RLIMIT_FSIZE, &small);
     },
     100000},
    {"target is a folder, the rename fails", "level1.data", true, false,
     [](const fs::path& d) {
         // A rename cannot put a regular file in the place of a folder. The file inside shows
         // later that the folder was neither emptied nor swapped.
         fs::create_directory(d / "level1.data");
         std::ofstream(d / "level1.data" / "inside") << "kept";
     },
     10},
};

// GoogleTest finds this by the argument's namespace and prints the row's description in messages
// instead of the raw bytes of the struct.
void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.what; }

// Takes the parameter through WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test base beside the one from DocumentsFolder.
class FailedWriteTest : public DocumentsFolder, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(FailedWriteTest, GivesFalseAndLeavesTheOldFileByteForByte) {
    const FailedWrite& c = GetParam();
    if (c.permissionsMatter && ::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Documents docs(dir);
    // For the folder row no old file is written: breakFolder creates a folder under that very
    // name, which would fail if a file were there.
    if (!c.targetIsFolder) {
        ASSERT_TRUE(docs.writeText(c.name, oldProfile));
    }

    c.breakFolder(dir);
    EXPECT_FALSE(docs.writeText(c.name, std::string(c.textSize, 'x')));
    ::setrlimit(RLIMIT_FSIZE, &savedLimit);
    // The limit and the permissions are restored before the checks. The size limit holds for the
    // whole process, so it would also cut off test output that goes to a file.
    fs::permissions(dir, fs::perms::owner_all);

    if (c.targetIsFolder) {
        EXPECT_TRUE(fs::is_directory(dir / c.name));
        EXPECT_EQ(fileBytes(dir / c.name / "inside"), "kept");
    } else {
        EXPECT_EQ(fileBytes(dir / c.name), oldProfile);
        EXPECT_EQ(docs.readText(c.name), oldProfile);
    }
    EXPECT_EQ(leftoverTemporaries(), 0);
}

INSTANTIATE_TEST_SUITE_P(Documents, FailedWriteTest, ::testing::ValuesIn(failedWrites),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "read-only folder" becomes "read_only_folder". The results must
                             // stay different from row to row. The cast is needed because isalnum
                             // is undefined for negative char values.
                             std::string n;
                             for (const char* p = info.param.what; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(DocumentsFolder, WriteIntoAFolderThatWasRemovedGivesFalse) {
    Documents docs(dir);
    // The constructor has just made the folder, so this takes it away behind the object's back.
    // The write has to report failure and not create it anew.
    fs::remove_all(dir);
    EXPECT_FALSE(docs.writeText("player", "{}"));
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(DocumentsFolder, FolderThatIsAFileGivesNothingAndLeavesTheFile) {
    std::ofstream(dir) << "not a folder";
    Documents docs(dir);
    EXPECT_FALSE(docs.writeText("player", "{}"));
    EXPECT_EQ(docs.readText("player"), std::nullopt);
    EXPECT_EQ(fileBytes(dir), "not a folder");
    fs::remove(dir);
}

TEST_F(DocumentsFolder, WriteReplacesTheWholeContentAndLeavesNoTemporary) {
    // The order matters: 20 bytes, 1, 0, 1048576 and then 5, so both growing and shrinking are
    // covered. The empty text must read back as an empty string, not as nothing.
    const std::string texts[] = {oldProfile, "0", "", std::string(1 << 20, 'z'), "12345"};
    fs::create_directory(dir);
    // An unusual mode, so that a folder reset to some common default would show up.
    fs::permissions(dir, fs::perms(0751));
    Documents docs(dir / "nested" / "documents");  // created with its parents, private
    ASSERT_TRUE(fs::is_directory(dir / "nested" / "documents"));
    // With a common umask of 022 an ordinary mkdir would leave 0755 here, so 0700 has to be set on
    // purpose, for the parent as well as the last folder.
    EXPECT_EQ(fs::status(dir / "nested").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(dir / "nested" / "documents").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms(0751)) << "a folder that was there is left as it was";
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(docs.writeText("level1.data", text));
        EXPECT_EQ(fileBytes(dir / "nested" / "documents" / "level1.data"), text);  // shorter text: no tail left
        EXPECT_EQ(docs.readText("level1.data"), text);
        EXPECT_TRUE(docs.exists("level1.data"));
    }
    // Counts every name but the target's, which is stricter than leftoverTemporaries; that helper
    // also looks only in dir, not in this nested folder.
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(dir / "nested" / "documents"))
        temporaries += e.path().filename() != "level1.data";
    EXPECT_EQ(temporaries, 0);
}

TEST_F(DocumentsFolder, AWriteKeepsThePermissionsOfTheFileItReplaces) {
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct ModeCase {
        std::optional<mode_t> before;  // none: there is no file yet
        mode_t after;
    };
    const ModeCase cases[] = {
        {0600, 0600},                    // a private profile stays private
        {0640, 0640},
        {0666, 0666},                    // taken exactly, whatever the umask
        {std::nullopt, 0644 & ~mask},    // a new file
    };
    Documents docs(dir);
    for (const ModeCase& c : cases) {
        // The trace shows the mode in decimal: 0600 appears as 384.
        SCOPED_TRACE(c.before ? std::to_string(*c.before) : std::string("new"));
        // Without this the last row would find the file of the row before, with mode 0666, and
        // would no longer test a new file.
        fs::remove(dir / "player");
        if (c.before) {
            ASSERT_TRUE(docs.writeText("player", "old"));
            ASSERT_EQ(::chmod((dir / "player").c_str(), *c.before), 0);
        }
        ASSERT_TRUE(docs.writeText("player", "new"));
        struct stat st {};
        ASSERT_EQ(::stat((dir / "player").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.after);
        EXPECT_EQ(fileBytes(dir / "player"), "new");
    }
}

TEST_F(DocumentsFolder, AWriteGoesThroughALinkOnlyWhenNobodyElseCanHavePutIt) {
    struct LinkCase {
        const char* what;
        mode_t folder;           // the mode of the folder that holds the link
        bool linkOfAnotherUser;  // the link belongs to someone else (only root can make one)
        bool through;            // the save goes through the link; else the link is replaced
    };
    // In a sticky folder others may add names but cannot rename or delete this user's link, which
    // is why 01777 is followed while 0777 is not.
    const LinkCase cases[] = {
        {"private folder", 0700, false, true},
        {"folder others may write in", 0777, false, false},
        {"folder the group may write in", 0770, false, false},
        {"sticky folder of this user", 01777, false, true},
        {"link of another user in a private folder", 0700, true, false},
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int row = 0;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.linkOfAnotherUser && ::geteuid() != 0) continue;  // only root gives a link away
        const fs::path base = dir / std::to_string(row++);
        fs::create_directories(base / "data");
        fs::create_directories(base / "elsewhere");
        std::ofstream(base / "elsewhere" / "profile") << "old";
        // Mode 0600 marks the old target. With a umask of 022 a newly made file gets 0644, so the
        // mode found at the end tells which of the two was saved to.
        ASSERT_EQ(::chmod((base / "elsewhere" / "profile").c_str(), 0600), 0);
        fs::create_symlink("../elsewhere/profile", base / "data" / "player");
        if (c.linkOfAnotherUser) {
            // lchown changes the link itself; chown would follow it and give away the profile
            // instead.
            ASSERT_EQ(::lchown((base / "data" / "player").c_str(), 54321, 54321), 0);
        }
        // Set with chmod because the umask would take bits off a mode given at creation.
        ASSERT_EQ(::chmod((base / "data").c_str(), c.folder), 0);

        Documents docs(base / "data");
        ASSERT_TRUE(docs.writeText("player", "new"));
        EXPECT_EQ(fs::is_symlink(base / "data" / "player"), c.through) << "the link stays a link when followed";
        EXPECT_EQ(fileBytes(base / "elsewhere" / "profile"), c.through ? "new" : "old");
        EXPECT_EQ(docs.readText("player"), "new");
        // Written through, the file keeps its mode; a link replaced lends the new file none.
        struct stat saved {};
        // stat follows a link, so this is the target's mode when the link was kept and the new
        // file's mode when it was replaced.
        ASSERT_EQ(::stat((base / "data" / "player").c_str(), &saved), 0);
        EXPECT_EQ(saved.st_mode & 0777, c.through ? 0600 : 0644 & ~mask);
        // One entry in each folder means that no temporary stayed behind, on either side of the
        // link.
        EXPECT_EQ(std::distance(fs::directory_iterator(base / "elsewhere"), fs::directory_iterator()), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(base / "data"), fs::directory_iterator()), 1);
    }
}

TEST_F(DocumentsFolder, AWriteNeverReplacesWhatIsNoRegularFile) {
    Documents docs(dir / "data");
    fs::create_directories(dir / "elsewhere");
    // A FIFO, and links of this user in its private folder to a folder and to nowhere, stay as they are.
    ASSERT_EQ(::mkfifo((dir / "data" / "fifo").c_str(), 0644), 0);
    fs::create_directory_symlink("../elsewhere", dir / "data" / "folder-link");
    fs::create_symlink("../elsewhere/none", dir / "data" / "dangling");
    for (const char* name : {"fifo", "folder-link", "dangling"}) {
        // Opening a FIFO normally waits for the other end, so an implementation that simply opened
        // it would hang this test and not just fail it.
        EXPECT_FALSE(docs.writeText(name, "x")) << name;
        EXPECT_EQ(docs.readText(name), std::nullopt) << name;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "data" / "fifo"));
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "folder-link"));
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "dangling"));
    // Opening the dangling link for writing with creation allowed would have made this file.
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "none"));
}

TEST_F(DocumentsFolder, MissingOrFolderNamesReadAsNothing) {
    Documents docs(dir);
    fs::create_directory(dir / "sub");
    EXPECT_EQ(docs.readText("player"), std::nullopt);
    EXPECT_FALSE(docs.exists("player"));
    EXPECT_EQ(docs.readText("sub"), std::nullopt);
    EXPECT_FALSE(docs.exists("sub"));
}

TEST_F(DocumentsFolder, NamesThatCouldLeaveTheFolderAreRefused) {
    // The last name needs its length of 7, since a literal alone would end at the NUL. A system
    // call would stop there too and write to "pla", which is checked for below.
    const std::string badNames[] = {"",          ".",        "..",        "../escape", "/tmp/escape",
                                    "sub/file",  "sub\\file", "a..b",     std::string("pla\0yer", 7)};
    // The folder lies one level down, so "../escape" would hit the file placed in dir, where the
    // change is seen and cleaned up.
    fs::create_directories(dir / "inner");
    Documents docs(dir / "inner");
    std::ofstream(dir / "escape") << "outside";
    for (const std::string& name : badNames) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Documents::isPlainName(name));
        EXPECT_EQ(docs.path(name), std::nullopt);
        EXPECT_FALSE(docs.writeText(name, "x"));
        EXPECT_EQ(docs.readText(name), std::nullopt);
        EXPECT_FALSE(docs.exists(name));
    }
    EXPECT_EQ(fileBytes(dir / "escape"), "outside");
    EXPECT_FALSE(fs::exists(dir / "inner" / "pla"));
    EXPECT_TRUE(fs::is_empty(dir / "inner"));
}

// ---- JSON ----------------------------------------------------------------------------------

struct ParseCase {
    const char* what;
    std::string text;
    // Nothing means the text must be refused, which differs from a parsed JSON null.
    std::optional<nlohmann::json> expected;
};

TEST(Json, ParsesStrictlyAndNothingOnFailure) {
    const ParseCase cases[] = {
        {"object", R"({"version":4,"levels":[{"attempts":0,"highScore":0}],"soundVolume":1})",
         nlohmann::json{{"version", 4}, {"levels", {{{"attempts", 0}, {"highScore", 0}}}}, {"soundVolume", 1}}},
        {"bare number", "4", nlohmann::json(4)},
        {"empty object", "{}", nlohmann::json::object()},
        {"white space around", " \n[1, 2]\t", nlohmann::json{1, 2}},
        {"garbage", "player", std::nullopt},
        {"truncated", R"({"version":4,"lev)", std::nullopt},
        {"trailing garbage", "{} x", std::nullopt},
        {"second value", "{}{}", std::nullopt},
        {"comment", "{} // note", std::nullopt},
        {"empty", "", std::nullopt},
        {"invalid UTF-8", "\"\xff\"", std::nullopt},
        {"NUL after the value", std::string("{}\0x", 4), std::nullopt},
        {"NUL at the end", std::string("[1]\0", 4), std::nullopt},
        {"NUL inside a string", std::string("\"a\0b\"", 5), std::nullopt},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parseJson(c.text), c.expected);
    }
}

TEST(Json, EncodeGivesTextThatParsesBackToTheSameValue) {
    nlohmann::json player{{"soundVolume", 0.5}, {"currentLevel", 3}, {"version", 4}, {"name", "Tovin \u00e9"}};
    player["levels"] = nlohmann::json::array();
    for (int i = 0; i < 26; ++i) player["levels"].push_back({{"attempts", i}, {"highScore", i * 1000}});
    const auto text = encodeJson(player);
    ASSERT_TRUE(text.has_value());
    // The numbers built from int are signed while the parser gives unsigned ones; nlohmann
    // compares them by value, so they still match.
    EXPECT_EQ(parseJson(*text), player);
}

TEST(Json, EncodeOfInvalidUtf8ReplacesInsteadOfThrowing) {
    const auto text = encodeJson(nlohmann::json{{"name", std::string("ab\xff\xfe")}});
    ASSERT_TRUE(text.has_value());
    // Each of the two bad bytes becomes U+FFFD, which is EF BF BD in UTF-8. By default the
    // library's dump would throw on them.
    EXPECT_EQ(*text, "{\"name\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_TRUE(parseJson(*text).has_value());
}

}  // namespace
}  // namespace eng
