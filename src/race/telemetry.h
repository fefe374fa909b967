#pragma once
// Race telemetry: one CSV row every N frames with the race manager's and the player's state
// (--telemetry), and one row per racing vehicle and sampled frame (--telemetry-racers). The
// app opens the files and calls frame() after every engine frame.
#include <string>

namespace tr {

class Telemetry {
  public:
    static constexpr char HEADER[] =
        "frame,time,raceStatus,gameTime,distance,currDistance,lap,rank,speedZ,x,y,reached,"
        "isKnockedOut,fuel,nitro,health,bend,bendStartDistance,bendEndDistance,lapLength,coins,"
        "checkpoints,isPaused,crashesShown,continuesTaken,lapPopUp,destroyed,winFlag";

    static constexpr char RACERS_HEADER[] =
        "frame,index,name,isPlayer,rank,distance,lap,speedZ,maxSpeed,x,y,reached,isKnockedOut,"
        "chaseFlag,targetX,checkpoints";

    // Opens (truncates) the file and writes the header; false with `error` set on failure.
    static bool open(const std::string& path, int every, std::string& error);
    static bool openRacers(const std::string& path, int every, std::string& error);
    static void close();
    static bool isOpen();
    // Writes a row on every `every`-th frame while a race manager exists.
    static void frame();
    // The row for the current state, without the line break (empty without a race manager).
    static std::string row(int frame);
    // The racers' rows: the player (index 0), then every rival and traffic vehicle still in
    // the field, in creation order (index 1 …); lines end in a line break.
    static std::string racerRows(int frame);
};

// A text as one CSV field, quoted when it holds a comma, quote or line break.
std::string csvField(const std::string& text);

}  // namespace tr
