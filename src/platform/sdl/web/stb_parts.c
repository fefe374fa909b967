// The browser build's copy of the stb parts the desktop links from Debian's libstb: PNG
// writing for screenshots and the TrueType rasteriser for the interface font.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
