// The program: reads the command line, makes the runtime and the game, runs the window or the
// headless runner.
#include <cstdio>

#include "app/app.h"
#include "engine/command_line.h"
#include "engine/frame_loop.h"
#include "engine/runtime.h"

namespace {

constexpr const char* usage =
    "usage: brakel-vs-tovin [--headless --frames N [--script FILE] [--screenshot MS:FILE]...]\n"
    "                       [--data-dir DIR] [--assets DIR] [--seed N]\n";

}  // namespace

int main(int argc, char** argv) {
    eng::CommandLine cl = eng::parseCommandLine(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "brakel-vs-tovin: %s\n%s", cl.error.c_str(), usage);
        return 2;
    }

    eng::RuntimeOptions options;
    options.assetsDir = cl.assetsDir ? *cl.assetsDir : eng::executableDir() / "assets";
    options.documentsDir = cl.dataDir ? *cl.dataDir : eng::defaultDocumentsDir();
    options.echoConsole = true;
    options.tryAudioDevice = !cl.headless;
    options.seed = cl.seed;

    eng::Runtime runtime(options);
    app::App app(runtime);  // destroyed before the runtime it uses
    app.start();
    return cl.headless ? eng::runHeadless(runtime, cl) : eng::runWindow(runtime);
}
