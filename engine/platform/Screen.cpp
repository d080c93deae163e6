/*
 * Changes the shared screen size; only Reset also touches the density.
 */
#include "engine/platform/Screen.h"

namespace engine {

void Screen::SetResolution(int w, int h) {
    width = w;
    height = h;
}

void Screen::Reset() {
    width = 1920;
    height = 1080;
    dpi = 96.0f;
}

}  // namespace engine
