#pragma once
// Plain images to and from Cairo image surfaces (one 32-bit word per pixel, 0x00RRGGBB).

#include "Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace QXGdi {

// A new surface holding the image; check its status (an empty image gives an error surface).
cairo_surface_t* SurfaceFromImage(const Image& image);
Image ImageFromSurface(cairo_surface_t* surface);

} // namespace QXGdi
