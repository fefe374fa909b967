/*
 * Answers F3 and F12 from one object that stays through scene loads, and owns the two labels they
 * write to. Update reads the keys, feeds the frame counter while the read-out shows, and hides the
 * notice when its time is up. Both clocks run on real time, not game time. A screenshot passes
 * through picturesDirectory, the folder's creation and the backend, and each outcome ends in
 * notify.
 */
#include "ui/desktop_keys.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/durable_file.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

namespace tr {
namespace fs = std::filesystem;
namespace {

constexpr eng::Vec2 TOP_LEFT{0, 1};
constexpr eng::Vec2 TOP_MIDDLE{0.5f, 1};
constexpr int FPS_FONT = 22;
constexpr int NOTICE_FONT = 22;

eng::Label& cornerLabel(eng::GameObject& canvas, const char* name, eng::Vec2 anchor, eng::Vec2 at,
                        eng::Vec2 size, int fontSize, eng::TextAlign align) {
    eng::GameObject& obj = eng::createObject(name, &canvas);
    auto& rt = eng::rectOf(obj);
    rt.setAnchor(anchor);
    // With the pivot on the anchor, the offset runs from the same corner or edge of the label as
    // of the canvas.
    rt.pivot = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    auto& label = obj.addComponent<eng::Label>();
    label.fontSize = fontSize;
    label.alignment = align;
    label.bold = true;
    obj.addComponent<eng::Outline>();
    // Labels start hidden. The component sits on their parent, so Update still runs while both are
    // off.
    obj.setActive(false);
    return label;
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// "$HOME/Pictures" from a user-dirs.dirs line, with $HOME put in.
std::string expandHome(std::string value) {
    // The length test keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = homeDirectory() + value.substr(5);
    return value;
}

std::string fromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of .config in the home directory.
    const fs::path base =
        config && *config == '/' ? fs::path(config) : fs::path(homeDirectory()) / ".config";
    std::ifstream in(base / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    // The first line that starts with the key wins. A file that cannot be opened yields no lines,
    // so the result is empty and the caller falls back.
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return expandHome(line.substr(key.size()));
    return "";
}

}  // namespace

DesktopKeys& DesktopKeys::install() {
    eng::GameObject& root = eng::createObject("DesktopKeys");
    root.addComponent<eng::Canvas>().sortingOrder = CANVAS_ORDER;
    eng::rectOf(root);
    root.dontDestroyOnLoad();
    auto& keys = root.addComponent<DesktopKeys>();
    keys.fpsLabel = &cornerLabel(root, "FrameRate", TOP_LEFT, {12, -8}, {200, 30}, FPS_FONT,
                                 eng::TextAlign::UpperLeft);
    keys.noticeLabel = &cornerLabel(root, "Notice", TOP_MIDDLE, {0, -120}, {1200, 34}, NOTICE_FONT,
                                    eng::TextAlign::UpperCenter);
    return keys;
}

std::string DesktopKeys::picturesDirectory() {
    const char* env = std::getenv("XDG_PICTURES_DIR");
    std::string dir = env && *env == '/' ? env : fromUserDirs();
    // Covers an empty or relative result. With HOME unset the home directory is ".", so this
    // fallback is itself relative to the working directory.
    if (dir.empty() || dir.front() != '/') dir = (fs::path(homeDirectory()) / "Pictures").string();
    return dir;
}

void DesktopKeys::Update() {
    // A replay hears its race's input alone: a recorded F3 or F12 changes nothing on the
    // watcher's screen and writes no file.
    const bool replaying = eng::Engine::exists() && eng::Engine::current().inputFromScriptOnly;
    if (!replaying && eng::Input::getKeyDown(eng::Key::F3)) {
        showFps = !showFps;
        if (fpsLabel) fpsLabel->gameObject().setActive(showFps);
        // Starts a fresh count, so the time the read-out was hidden does not enter the first
        // figure.
        framesCounted_ = 0;
        countedSince_ = -1;
    }
    if (!replaying && eng::Input::getKeyDown(eng::Key::F12)) takeScreenshot();
    if (showFps) countFrames();
    if (noticeLabel && noticeLabel->gameObject().activeSelf() &&
        eng::Time::realtimeSinceStartup >= noticeUntil_)
        noticeLabel->gameObject().setActive(false);
}

void DesktopKeys::countFrames() {
    const double now = eng::Time::realtimeSinceStartup;
    if (countedSince_ < 0) countedSince_ = now;
    ++framesCounted_;
    const double span = now - countedSince_;
    // Also keeps the division below away from a span of 0, which the first counted frame has.
    if (span < READOUT_SECONDS) return;
    if (fpsLabel)
        fpsLabel->text = std::to_string(static_cast<int>(framesCounted_ / span + 0.5)) + " fps";
    framesCounted_ = 0;
    countedSince_ = now;
}

void DesktopKeys::takeScreenshot() {
    const fs::path dir = picturesDirectory();
    std::error_code ec;
    // With an error code passed in, a folder that cannot be made is reported below instead of
    // throwing; one that already exists is no error.
    fs::create_directories(dir, ec);
    const std::string path = (dir / ("throttle-rush-" + eng::fileTimestamp() + ".png")).string();
    if (ec) {
        notify("No screenshot: cannot make the folder " + dir.string());
        return;
    }
    if (!eng::Engine::current().backend().saveScreenshot(path)) {
        notify("No screenshot: nothing is drawn in this run");
        return;
    }
    notify("Screenshot saved to " + path);
}

// The log gets the text even when the label is gone. A new notice replaces the one showing and
// restarts its time: set at second 10, it hides from second 14.
void DesktopKeys::notify(const std::string& text) {
    eng::log(text);
    if (!noticeLabel) return;
    noticeLabel->text = text;
    noticeLabel->gameObject().setActive(true);
    noticeUntil_ = eng::Time::realtimeSinceStartup + NOTICE_SECONDS;
}

}  // namespace tr
