/*
 * Parses the command line, returns at once if that already settles the exit status, and otherwise
 * runs the game.
 */
#include <iostream>

#include "app/app.h"
#include "app/options.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::parseCommandLine(argc, argv, options, std::cout, std::cerr))
        return *exitCode;
    const int status = app::runApp(options, std::cout, std::cerr);
    eng::Log::clearSinks();
    return status;
}
