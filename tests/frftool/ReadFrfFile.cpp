// Reads saved FRF measurement files back through the tool's own reader and prints what each
// holds, so the end-to-end checks can tell a written file from a readable one.
//
//   qx_frf_read_file DEVICE_ROOT DEVICE_PATH...
// Prints "<path>: <points> points, channels <n>" per file; exits 1 at the first file that is
// unreadable, has no points or holds a value that is not finite.

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "FRFParams.h"
#include "QXFRFFile.h"
#include "QXLibDevicePath.h"

using namespace FRFTool;

namespace {

bool AllFinite(const QXLib::Array<double>& values)
{
    for (int i = 0; i < values.GetNumElements(); ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qx_frf_read_file DEVICE_ROOT DEVICE_PATH...\n");
        return 2;
    }
    QXLib::DeviceRoot::Set(std::filesystem::path(argv[1]));
    QXFRFFile file(L"FRF");
    for (int a = 2; a < argc; ++a) {
        const QXLib::Str path = QXLib::Str::FromUtf8(argv[a]);
        FRFParams params;
        QXLib::Array<double> points, magnitude, phase, coherence;
        if (!file.Read(path, params, points, magnitude, phase, coherence)) {
            std::fprintf(stderr, "%s: not readable\n", argv[a]);
            return 1;
        }
        const int n = points.GetNumElements();
        if (n == 0 || magnitude.GetNumElements() != n || phase.GetNumElements() != n ||
            coherence.GetNumElements() != n || !AllFinite(magnitude) || !AllFinite(phase) || !AllFinite(coherence)) {
            std::fprintf(stderr, "%s: no complete, finite FRF\n", argv[a]);
            return 1;
        }
        std::printf("%s: %d points, channels %d\n", argv[a], n, params.GetNumResponseChannels());
    }
    return 0;
}
