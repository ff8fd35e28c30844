// Writes a picture as an 8-bit palette PNG: the art has few flat colours, so a palette of 256
// (alpha included) chosen by median cut keeps every edge and gradient looking the same at a
// third of the bytes of full colour, which matters for thousands of pictures.
#pragma once

#include <cairo.h>

#include <string>

namespace qh::art {

// False when the file cannot be written.
bool WritePalettePNG(cairo_surface_t* surface, const std::string& path);

}  // namespace qh::art
