/*
 * Keeps the program-wide trace selection as a managed singleton: a view mode, a trace view option
 * and the trace list built from that option. Fixed tables give each option its traces as input and
 * type pairs. Other tables give each view mode's options per input-channels value, with their
 * label ids. Changing the view mode picks an option through InitTraceViewOption, and each option
 * change rebuilds the trace list, so GetTrace reads the traces built for the current option.
 */
#include "ViewOptionHandler.h"

#include <iterator>
#include <span>

#include "FRFParams.h"
#include "FRFStringIds.h"
#include "QXDialog.h"
#include "QXLibGuid.h"
#include "QXLibLog.h"

namespace FRFTool {

using namespace FRFIds;

namespace {

// Identifies this singleton to ManagedSingleton::GetInstance.
const QXLib::Guid g_guidViewOptionHandler = {0x5b0e71c2, 0x4f3a, 0x4d1e, {0x9a, 0x61, 0x27, 0xc8, 0x0b, 0x3e, 0xd4, 0x15}};

using Trace = ViewOptionHandler::TraceInfo;
using Option = ViewOptionHandler::OptionInfo;

// Option n's traces are k_aOptionn, listed in graph order as {input, type}; k_aTraces holds them
// so that option n is entry n - 1.
constexpr Trace k_aOption1[] = {{3, 0}, {0, 0}};
constexpr Trace k_aOption2[] = {{0, 0}, {1, 0}};
constexpr Trace k_aOption3[] = {{3, 0}, {0, 0}, {1, 0}};
constexpr Trace k_aOption4[] = {{3, 0}, {0, 0}, {1, 0}, {2, 0}};
constexpr Trace k_aOption5[] = {{0, 1}, {0, 2}};
constexpr Trace k_aOption6[] = {{1, 1}, {1, 2}};
constexpr Trace k_aOption7[] = {{2, 1}, {2, 2}};
constexpr Trace k_aOption8[] = {{0, 1}, {1, 1}};
constexpr Trace k_aOption9[] = {{0, 1}, {1, 1}, {2, 1}};
constexpr std::span<const Trace> k_aTraces[] = {k_aOption1, k_aOption2, k_aOption3, k_aOption4, k_aOption5,
                                                k_aOption6, k_aOption7, k_aOption8, k_aOption9};

// Rows are {option, input-channels value, label id}; the time table serves both acquired and
// captured modes and offers one option for each input-channels value from 0 to 3.
constexpr Option k_aTimeOptions[] = {{1, 0, IDS_VIEW_HAMMER_CH1},
                                     {2, 1, IDS_VIEW_CH1_CH2},
                                     {3, 2, IDS_VIEW_HAMMER_CH1_CH2},
                                     {4, 3, IDS_VIEW_HAMMER_CH1_CH2_CH3}};
// For results, input-channels value 2 offers options 5, 6 and 8, and value 3 offers 5, 6, 7 and 9.
// The first matching row becomes the default in InitTraceViewOption.
constexpr Option k_aResultOptions[] = {
    {5, 0, IDS_VIEW_CH1_FRF}, {6, 1, IDS_VIEW_CH2_FRF},           {5, 2, IDS_VIEW_CH1_FRF},
    {6, 2, IDS_VIEW_CH2_FRF}, {8, 2, IDS_VIEW_CH1_CH2_MAGNITUDE}, {5, 3, IDS_VIEW_CH1_FRF},
    {6, 3, IDS_VIEW_CH2_FRF}, {7, 3, IDS_VIEW_CH3_FRF},           {9, 3, IDS_VIEW_CH1_CH2_CH3_MAGNITUDE}};

// Only logs an unexpected screen mode; the selection goes ahead unchanged.
void CheckScreenMode()
{
    const int mode = QXDialog::GetScreenMode();
    if (mode != 1 && mode != 2)
        QXLOG(2, "Invalid QXDialog::GetScreenMode: %d", mode);
}

} // namespace

ViewOptionHandler* ViewOptionHandler::Instance()
{
    return QXLib::ManagedSingleton::GetInstance<ViewOptionHandler>(g_guidViewOptionHandler, "ViewOptionHandler");
}

ViewOptionHandler::ViewOptionHandler()
{
    SetDebugLabel("ViewOptionHandler");
    BuildTraces();
}

QXLib::Array<ViewOptionHandler::TraceInfo> ViewOptionHandler::TracesOf(std::int32_t option)
{
    // Options are numbered from 1: 0 or 10 logs and falls back to option 1, while option 9 gives
    // k_aOption9's three traces.
    if (option < 1 || option > static_cast<std::int32_t>(std::size(k_aTraces))) {
        QXLOG(2, "Invalid m_eTraceViewOptions: %d", option);
        option = 1;
    }
    QXLib::Array<TraceInfo> traces;
    for (const Trace& trace : k_aTraces[option - 1])
        traces.Append(trace);
    return traces;
}

QXLib::Array<ViewOptionHandler::OptionInfo> ViewOptionHandler::OptionsFor(std::int32_t viewMode,
                                                                          std::int32_t inputChannels)
{
    // Every view mode other than results uses the time table, including an invalid one, which is
    // also logged.
    std::span<const Option> table = k_aTimeOptions;
    if (viewMode == eViewResults) {
        table = k_aResultOptions;
    } else if (viewMode != eViewAcquired && viewMode != eViewCaptured) {
        QXLOG(2, "Invalid ViewMode: %d", viewMode);
    }
    QXLib::Array<OptionInfo> options;
    for (const Option& row : table) {
        if (row.nInputChannels == inputChannels)
            options.Append(row);
    }
    return options;
}

void ViewOptionHandler::SetTraceViewOption(std::int32_t option)
{
    // Setting the current option again keeps the existing trace list.
    if (option == m_eTraceViewOption)
        return;
    m_eTraceViewOption = option;
    BuildTraces();
}

QXLib::Array<ViewOptionHandler::OptionInfo> ViewOptionHandler::GetOptions() const
{
    CheckScreenMode();
    return OptionsFor(m_eViewMode, static_cast<std::int32_t>(GetParams().GetInputChannels()));
}

std::int32_t ViewOptionHandler::DefaultOptionOfChannel(std::int32_t channel) const
{
    // Only results mode has channel-specific options. Other modes give 0, which no table row uses,
    // so InitTraceViewOption falls through to the first offered option.
    if (m_eViewMode == eViewResults) {
        switch (channel) {
        case 0: return eFrfCh1;
        case 1: return eFrfCh2;
        case 2: return eFrfCh3;
        default:
            QXLOG(2, "Invalid channel number: %d", channel);
            return eFrfCh1;
        }
    }
    if (m_eViewMode != eViewAcquired && m_eViewMode != eViewCaptured)
        QXLOG(2, "Invalid ViewMode: %d", m_eViewMode);
    return 0;
}

void ViewOptionHandler::InitTraceViewOption()
{
    CheckScreenMode();
    const QXLib::Array<OptionInfo> options = GetOptions();
    if (m_nReviewChannel != 0) {
        const std::int32_t option = DefaultOptionOfChannel(m_nReviewChannel);
        // The review channel is cleared before the search, so it steers only one initialisation,
        // even when its option is not offered.
        m_nReviewChannel = 0;
        // A channel's own option only when this measurement offers it (a setup named after a
        // channel may hold fewer channels).
        for (int i = 0; i < options.GetNumElements(); ++i) {
            if (option != 0 && options[i].nOption == option) {
                SetTraceViewOption(option);
                return;
            }
        }
    }
    // options[0] is the first table row for this input-channels value.
    if (options.GetNumElements() > 0)
        SetTraceViewOption(options[0].nOption);
    // No option for this input-channel value: the current option stays.
}

bool ViewOptionHandler::GetTrace(int index, std::int32_t& input, std::int32_t& type) const
{
    // An index outside the list returns false and leaves input and type unchanged.
    if (index < 0 || index >= m_arrTraces.GetNumElements())
        return false;
    input = m_arrTraces[index].nInput;
    type = m_arrTraces[index].nType;
    return true;
}

void ViewOptionHandler::SetViewMode(std::int32_t viewMode)
{
    // A repeated mode leaves the option alone, so an option set in this mode stays.
    if (viewMode == m_eViewMode)
        return;
    m_eViewMode = viewMode;
    // Chooses the option again for the new mode, since the old one may not be offered in it.
    InitTraceViewOption();
    BuildTraces();
}

} // namespace FRFTool
