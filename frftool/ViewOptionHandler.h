#pragma once
// The program-wide choice of the traces that the FRF display shows: the display's view mode,
// the selected trace view option, and the traces that option stands for, in graph order.

#include <cstdint>

#include "QXLibBuf.h"
#include "QXLibSingleton.h"

namespace FRFTool {

class ViewOptionHandler : public QXLib::ManagedSingleton {
public:
    enum TraceViewOptions : std::int32_t {
        eTimeForceCh1 = 1,     // hammer and CH1 time signals
        eTimeCh1Ch2 = 2,       // CH1 and CH2 time signals
        eTimeForceCh1Ch2 = 3,  // hammer, CH1 and CH2
        eTimeAll = 4,          // hammer, CH1, CH2 and CH3
        eFrfCh1 = 5,           // magnitude and phase of CH1
        eFrfCh2 = 6,
        eFrfCh3 = 7,
        eFrfMagCh1Ch2 = 8,     // magnitudes of CH1 and CH2
        eFrfMagCh1Ch2Ch3 = 9,
    };
    enum TraceType : std::int32_t { eTime = 0, eFrfMagnitude = 1, eFrfPhase = 2 };
    enum ViewMode : std::int32_t { eViewAcquired = 0, eViewCaptured = 1, eViewResults = 2 };

    struct TraceInfo {
        std::int32_t nInput = 0; // physical input 0..3
        std::int32_t nType = eTime;
    };
    struct OptionInfo {
        std::int32_t nOption = 0;
        std::int32_t nInputChannels = 0; // FRFParams::InputChannels value
        std::int32_t nLabelId = 0;
    };

    static ViewOptionHandler* Instance();

    ViewOptionHandler();
    ~ViewOptionHandler() override = default;

    virtual std::int32_t GetTraceViewOption() const { return m_eTraceViewOption; }
    virtual void SetTraceViewOption(std::int32_t option);
    // The options of the current view mode for the parameter set's input channels.
    virtual QXLib::Array<OptionInfo> GetOptions() const;
    // Chooses the option of a newly shown display: a pending review channel's own option when
    // it is offered, else the first offered option.
    virtual void InitTraceViewOption();
    virtual std::int32_t GetTraceCount() const { return m_arrTraces.GetNumElements(); }
    virtual bool GetTrace(int index, std::int32_t& input, std::int32_t& type) const;
    virtual void SetViewMode(std::int32_t viewMode);
    virtual std::int32_t GetViewMode() const { return m_eViewMode; }

    // The response channel of the file loaded for review; the next InitTraceViewOption uses it.
    void SetReviewChannel(std::int32_t channel) { m_nReviewChannel = channel; }

    // The options of a view mode offered for an input-channels value.
    static QXLib::Array<OptionInfo> OptionsFor(std::int32_t viewMode, std::int32_t inputChannels);
    // The traces of an option; an unknown option gives those of option 1.
    static QXLib::Array<TraceInfo> TracesOf(std::int32_t option);

private:
    void BuildTraces() { m_arrTraces = TracesOf(m_eTraceViewOption); }
    std::int32_t DefaultOptionOfChannel(std::int32_t channel) const;

    QXLib::Array<TraceInfo> m_arrTraces;
    std::int32_t m_eTraceViewOption = eFrfCh1;
    std::int32_t m_eViewMode = eViewResults;
    std::int32_t m_nReviewChannel = 0;
};

} // namespace FRFTool
