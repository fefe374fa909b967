#pragma once
// Race telemetry: one CSV row every N frames with the race manager's and the player's state.
// The app opens it for --telemetry and calls frame() after every engine frame.
#include <string>

namespace tr {

class Telemetry {
  public:
    static constexpr char HEADER[] =
        "frame,time,raceStatus,gameTime,distance,currDistance,lap,rank,speedZ,x,y,reached,"
        "isKnockedOut,fuel,nitro,health,bend,bendStartDistance,bendEndDistance,lapLength";

    // Opens (truncates) the file and writes the header; false with `error` set on failure.
    static bool open(const std::string& path, int every, std::string& error);
    static void close();
    static bool isOpen();
    // Writes a row on every `every`-th frame while a race manager exists.
    static void frame();
    // The row for the current state, without the line break (empty without a race manager).
    static std::string row(int frame);
};

}  // namespace tr
