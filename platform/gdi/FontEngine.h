#pragma once
// The one bundled font file, opened once with FreeType and handed to Cairo. Every font of the
// system is this face at some pixel size, bold by synthetic emboldening, always with the same
// antialiasing, hinting and metric rounding, so text measures and renders identically on
// every run and every machine with the same libraries.

#include <string>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _cairo_font_options cairo_font_options_t;

namespace QXGdi {

class FontEngine {
public:
    static FontEngine& Instance();

    // Chooses the font file before the first font is made; false when it cannot be opened.
    // Without a call the file bundled with the sources is used.
    bool SetFontFile(const std::string& hostPath);
    const std::string& GetFontFile() const { return m_file; }

    // The face (normal or bold); null when the font file could not be opened.
    cairo_font_face_t* GetFace(bool bold);
    // The fixed rendering options of every font.
    const cairo_font_options_t* GetOptions();
    // Cell height (ascent + descent) per pixel of character height.
    double GetCellPerEm();

private:
    FontEngine();
    bool Open();

    std::string m_file;
    bool m_tried = false;
    cairo_font_face_t* m_faces[2] = {nullptr, nullptr};
    cairo_font_options_t* m_options = nullptr;
    double m_cellPerEm = 1.0;
};

} // namespace QXGdi
