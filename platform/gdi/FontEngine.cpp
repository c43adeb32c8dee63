/*
 * Opens one font file with FreeType and wraps it in two Cairo faces, normal and bold, that share
 * one fixed set of rendering options. Opening is lazy and attempted once: GetFace and GetCellPerEm
 * call Open under the GDI lock, and after a failure they keep returning null or the default ratio.
 * SetFontFile can choose a new file and retry, but only while no face exists yet. The bold face
 * uses Cairo's synthetic emboldening.
 */
#include "FontEngine.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "GdiLock.h"
#include "QXLibLog.h"

#ifndef QX_BUNDLED_FONT_FILE
#define QX_BUNDLED_FONT_FILE "resources/fonts/DejaVuSans.ttf"
#endif

namespace QXGdi {

namespace {
FT_Library g_library = nullptr;
} // namespace

FontEngine& FontEngine::Instance()
{
    // Lives for the program: Cairo may hold its faces until exit.
    static FontEngine* engine = new FontEngine();
    return *engine;
}

FontEngine::FontEngine() : m_file(QX_BUNDLED_FONT_FILE)
{
    m_options = cairo_font_options_create();
    cairo_font_options_set_antialias(m_options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(m_options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(m_options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(m_options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
}

bool FontEngine::SetFontFile(const std::string& hostPath)
{
    GdiLock lock;
    if (m_faces[0]) {
        QXLOG(2, "Font file already in use: %s", m_file.c_str());
        return false;
    }
    m_file = hostPath;
    m_tried = false;
    return Open();
}

bool FontEngine::Open()
{
    if (m_tried)
        return m_faces[0] != nullptr;
    m_tried = true;
    if (!g_library && FT_Init_FreeType(&g_library) != 0) {
        QXLOG(2, "FreeType could not start");
        return false;
    }
    FT_Face ft[2] = {nullptr, nullptr};
    // Two FreeType faces, so the bold one's synthesis flag never touches the normal one.
    for (FT_Face& f : ft) {
        if (FT_New_Face(g_library, m_file.c_str(), 0, &f) != 0) {
            QXLOG(2, "Cannot open font file %s", m_file.c_str());
            // Only the first face can exist when the second fails, so only that one is released.
            if (ft[0])
                FT_Done_Face(ft[0]);
            return false;
        }
    }
    // FreeType's descender is negative, so this is the full cell per em, e.g. ascender 1900,
    // descender -500 and 2048 units per em give 2400/2048 ≈ 1.17. A zero em size falls back to
    // 1.0.
    m_cellPerEm = ft[0]->units_per_EM
                      ? static_cast<double>(ft[0]->ascender - ft[0]->descender) / ft[0]->units_per_EM
                      : 1.0;
    for (int i = 0; i < 2; ++i)
        m_faces[i] = cairo_ft_font_face_create_for_ft_face(ft[i], 0);
    cairo_ft_font_face_set_synthesize(m_faces[1], CAIRO_FT_SYNTHESIZE_BOLD);
    return true;
}

cairo_font_face_t* FontEngine::GetFace(bool bold)
{
    GdiLock lock;
    return Open() ? m_faces[bold ? 1 : 0] : nullptr;
}

const cairo_font_options_t* FontEngine::GetOptions() { return m_options; }

double FontEngine::GetCellPerEm()
{
    GdiLock lock;
    Open();
    return m_cellPerEm;
}

} // namespace QXGdi
