#include "QXDspRealFft.h"

#include <fftw3.h>

#include <map>
#include <mutex>

namespace QXDsp {

namespace {

// Plans live until the program ends; FFTW's planner is not thread-safe, so one lock guards it.
class PlanCache {
public:
    static PlanCache& Instance()
    {
        static PlanCache cache;
        return cache;
    }

    fftw_plan R2C(int n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_r2c.find(n);
        if (it != m_r2c.end())
            return it->second;
        std::vector<double> in(static_cast<std::size_t>(n));
        std::vector<fftw_complex> out(static_cast<std::size_t>(n / 2 + 1));
        fftw_plan p = fftw_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE | FFTW_UNALIGNED);
        m_r2c.emplace(n, p);
        return p;
    }

    fftw_plan C2CBackward(int n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_c2c.find(n);
        if (it != m_c2c.end())
            return it->second;
        std::vector<fftw_complex> in(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n));
        fftw_plan p = fftw_plan_dft_1d(n, in.data(), out.data(), FFTW_BACKWARD, FFTW_ESTIMATE | FFTW_UNALIGNED);
        m_c2c.emplace(n, p);
        return p;
    }

private:
    PlanCache() = default;
    ~PlanCache()
    {
        for (auto& [n, p] : m_r2c)
            fftw_destroy_plan(p);
        for (auto& [n, p] : m_c2c)
            fftw_destroy_plan(p);
    }

    std::mutex m_mutex;
    std::map<int, fftw_plan> m_r2c;
    std::map<int, fftw_plan> m_c2c;
};

} // namespace

bool RealFft::Forward(const std::vector<double>& in, std::vector<std::complex<double>>& out)
{
    const int n = static_cast<int>(in.size());
    if (n < 1)
        return false;
    fftw_plan p = PlanCache::Instance().R2C(n);
    if (!p)
        return false;
    std::vector<double> work(in); // FFTW may not write the input, but takes it non-const
    out.assign(static_cast<std::size_t>(n / 2 + 1), {});
    fftw_execute_dft_r2c(p, work.data(), reinterpret_cast<fftw_complex*>(out.data()));
    return true;
}

bool RealFft::Backward(const std::vector<std::complex<double>>& in, std::vector<std::complex<double>>& out)
{
    const int n = static_cast<int>(in.size());
    if (n < 1)
        return false;
    fftw_plan p = PlanCache::Instance().C2CBackward(n);
    if (!p)
        return false;
    std::vector<std::complex<double>> work(in);
    out.assign(static_cast<std::size_t>(n), {});
    fftw_execute_dft(p, reinterpret_cast<fftw_complex*>(work.data()), reinterpret_cast<fftw_complex*>(out.data()));
    return true;
}

} // namespace QXDsp
