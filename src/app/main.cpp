/*
 * Parses the command line and runs the game unless parsing already gave an exit status; both ways
 * out pass through leaveMain.
 */
#include <iostream>

#include "app/app.h"
#include "app/frame_loop.h"
#include "app/options.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::parseCommandLine(argc, argv, options, std::cout, std::cerr))
        return app::leaveMain(*exitCode);
    return app::leaveMain(app::runApp(options, std::cout, std::cerr));
}
