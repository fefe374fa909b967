/*
 * Logs each request and appends it to a public list in call order, reporting success without
 * touching a real desktop.
 */
#include "platform/desktop.h"

#include "platform/log.h"

namespace eng {

bool RecordingUrlOpener::openUrl(const std::string& url) {
    log("Desktop (headless): would open " + url);
    opened.push_back(url);
    return true;
}

bool RecordingClipboard::setText(const std::string& text) {
    log("Desktop (headless): would copy \"" + text + "\"");
    texts.push_back(text);
    return true;
}

}  // namespace eng
