#include "QXDspRealFft.h"

#include <fftw3.h>

#include "QXDspAlignedArray.h"
#include "QXDspWindow.h"

#include <map>
#include <numeric>
#include <mutex>

namespace QXDsp {

namespace {

// Plans live until the program ends; FFTW's planner is not thread-safe, so one lock guards it.
// Each size has an aligned plan, whose SIMD code needs both arrays on FFTW's alignment (any
// AlignedArray is), and, made only when a caller passes other arrays, an unaligned one.
class PlanCache {
public:
    static PlanCache& Instance()
    {
        static PlanCache cache;
        return cache;
    }

    fftw_plan R2C(int n, bool aligned)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_r2c.find({n, aligned});
        if (it != m_r2c.end())
            return it->second;
        AlignedArray<double> in(static_cast<std::size_t>(n));
        AlignedArray<fftw_complex> out(static_cast<std::size_t>(n / 2 + 1));
        fftw_plan p = fftw_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE | (aligned ? 0 : FFTW_UNALIGNED));
        m_r2c.emplace(std::make_pair(n, aligned), p);
        return p;
    }

    fftw_plan C2CBackward(int n, bool aligned)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_c2c.find({n, aligned});
        if (it != m_c2c.end())
            return it->second;
        AlignedArray<fftw_complex> in(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n));
        fftw_plan p = fftw_plan_dft_1d(n, in.data(), out.data(), FFTW_BACKWARD,
                                       FFTW_ESTIMATE | (aligned ? 0 : FFTW_UNALIGNED));
        m_c2c.emplace(std::make_pair(n, aligned), p);
        return p;
    }

private:
    PlanCache() = default;
    ~PlanCache()
    {
        for (auto& [key, p] : m_r2c)
            fftw_destroy_plan(p);
        for (auto& [key, p] : m_c2c)
            fftw_destroy_plan(p);
    }

    std::mutex m_mutex;
    std::map<std::pair<int, bool>, fftw_plan> m_r2c;
    std::map<std::pair<int, bool>, fftw_plan> m_c2c;
};

// Whether both arrays sit where an aligned plan may run on them.
bool BothAligned(const void* in, const void* out)
{
    return fftw_alignment_of(static_cast<double*>(const_cast<void*>(in))) == 0 &&
           fftw_alignment_of(static_cast<double*>(const_cast<void*>(out))) == 0;
}

} // namespace

bool RealFft::Forward(const std::vector<double>& in, std::vector<std::complex<double>>& out)
{
    const int n = static_cast<int>(in.size());
    if (n < 1)
        return false;
    std::vector<double> work(in); // FFTW may not write the input, but takes it non-const
    out.assign(static_cast<std::size_t>(n / 2 + 1), {});
    fftw_plan p = PlanCache::Instance().R2C(n, BothAligned(work.data(), out.data()));
    if (!p)
        return false;
    fftw_execute_dft_r2c(p, work.data(), reinterpret_cast<fftw_complex*>(out.data()));
    return true;
}

bool RealFft::ForwardInto(const double* in, std::complex<double>* out, int n)
{
    if (n < 1 || !in || !out)
        return false;
    fftw_plan p = PlanCache::Instance().R2C(n, BothAligned(in, out));
    if (!p)
        return false;
    // An out-of-place real-to-complex transform preserves its input.
    fftw_execute_dft_r2c(p, const_cast<double*>(in), reinterpret_cast<fftw_complex*>(out));
    return true;
}

bool RealFft::AmplitudeLines(const std::vector<double>& frame, int window, int lines,
                             std::vector<std::complex<double>>& out)
{
    const int n = static_cast<int>(frame.size());
    if (!Window::IsKnown(window) || lines < 0 || n < 2 * lines || n < 1)
        return false;
    const std::vector<double> w = Window::Coefficients(window, n);
    std::vector<double> block(frame.size());
    for (int i = 0; i < n; ++i)
        block[i] = frame[i] * w[i];
    std::vector<std::complex<double>> bins;
    if (!Forward(block, bins))
        return false;
    const double gain = std::accumulate(w.begin(), w.end(), 0.0); // coherent gain x n
    out.resize(static_cast<std::size_t>(lines + 1));
    for (int k = 0; k <= lines; ++k)
        out[k] = bins[k] * ((k == 0 ? 1.0 : 2.0) / gain); // DC has no mirror half
    return true;
}

bool RealFft::Backward(const std::vector<std::complex<double>>& in, std::vector<std::complex<double>>& out)
{
    const int n = static_cast<int>(in.size());
    if (n < 1)
        return false;
    std::vector<std::complex<double>> work(in);
    out.assign(static_cast<std::size_t>(n), {});
    fftw_plan p = PlanCache::Instance().C2CBackward(n, BothAligned(work.data(), out.data()));
    if (!p)
        return false;
    fftw_execute_dft(p, reinterpret_cast<fftw_complex*>(work.data()), reinterpret_cast<fftw_complex*>(out.data()));
    return true;
}

} // namespace QXDsp
