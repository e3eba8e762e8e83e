// The program: reads the command line, makes the runtime and the game, runs the window or the
// headless runner.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/app.h"
#include "engine/command_line.h"
#include "engine/frame_loop.h"
#include "engine/runtime.h"
#include "engine/sdl_libraries.h"

namespace {

constexpr const char* usage =
    "usage: brakel-vs-tovin [--headless --frames N [--script FILE] [--screenshot MS:FILE]...]\n"
    "                       [--data-dir DIR] [--assets DIR] [--seed N]\n"
    "       brakel-vs-tovin --help | -h\n";

}  // namespace

int main(int argc, char** argv) {
    eng::CommandLine cl = eng::parseCommandLine(argc, argv);
    if (cl.help) {
        // Asked for, so it goes to standard output; a usage that could not be written is a failure.
        const bool written = std::fputs(usage, stdout) >= 0 && std::fflush(stdout) == 0;
        return written ? 0 : 1;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "brakel-vs-tovin: %s\n%s", cl.error.c_str(), usage);
        return 2;
    }
    std::optional<std::filesystem::path> documents = cl.dataDir ? cl.dataDir : eng::defaultDocumentsDir();
    if (!documents) {
        std::fprintf(stderr,
                     "brakel-vs-tovin: no home folder to keep the saved game in (HOME and XDG_DATA_HOME are not "
                     "set and the user has none); name a folder with --data-dir DIR\n%s",
                     usage);
        return 2;
    }

    eng::RuntimeOptions options;
    options.assetsDir = cl.assetsDir ? *cl.assetsDir : eng::executableDir() / "assets";
    options.documentsDir = *documents;
    options.echoConsole = true;
    options.tryAudioDevice = !cl.headless;
    options.seed = cl.seed;

    eng::SdlLibraries sdl;  // shut down last, after everything below that uses SDL
    eng::Runtime runtime(options);
    app::App app(runtime);  // destroyed before the runtime it uses
    if (!app.start()) return 1;  // another game holds the data folder
    return cl.headless ? eng::runHeadless(runtime, cl) : eng::runWindow(runtime);
}
