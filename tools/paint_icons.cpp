// Build-time tool: writes the game's icon into a hicolor icon theme folder, as PNGs at the
// desktop's usual sizes and as an SVG, for `cmake --install` and the Debian package.
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "content/app_icon.h"

namespace {

constexpr int ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr char ICON_NAME[] = "throttle-rush";

bool writePng(const std::filesystem::path& path, int size) {
    const auto pixels = content::appIconRgba(size);
    return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_FOLDER\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    for (int size : ICON_SIZES) {
        const std::string edge = std::to_string(size);
        const fs::path folder = root / (edge + "x" + edge) / "apps";
        fs::create_directories(folder);
        if (!writePng(folder / (std::string(ICON_NAME) + ".png"), size)) {
            std::cerr << "cannot write " << (folder / ICON_NAME).string() << ".png\n";
            return 1;
        }
    }
    const fs::path scalable = root / "scalable" / "apps";
    fs::create_directories(scalable);
    std::ofstream svg(scalable / (std::string(ICON_NAME) + ".svg"));
    svg << content::appIconSvg();
    if (!svg) {
        std::cerr << "cannot write " << (scalable / ICON_NAME).string() << ".svg\n";
        return 1;
    }
    return 0;
}
