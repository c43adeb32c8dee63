#pragma once
// The instrument's own folders and file names: the volumes as the device names them, the
// system folder with the programs' data ("Extensions") and the shared settings file. Every
// path the system builds starts from these, and goes through QXLib::File and QXLib::FileSys
// (never a host path).

#include <cstddef>

namespace QXLib::Device {

// A path joined from literal parts at compile time; its text lives as long as the program.
template <std::size_t N>
struct JoinedPath {
    wchar_t text[N] = {};
};

template <std::size_t A, std::size_t B>
consteval JoinedPath<A + B - 1> JoinPath(const wchar_t (&head)[A], const wchar_t (&tail)[B])
{
    JoinedPath<A + B - 1> path;
    for (std::size_t i = 0; i + 1 < A; ++i)
        path.text[i] = head[i];
    for (std::size_t i = 0; i < B; ++i)
        path.text[A - 1 + i] = tail[i];
    return path;
}

// Volume names, the first name of a path. The alternative hardware calls its card slot
// "Storage Kard"; on the second platform type the SD card is the "Storage Card".
inline constexpr wchar_t k_szInternalDiskName[] = L"Internal Disk";
inline constexpr wchar_t k_szStorageCardName[] = L"Storage Card";
inline constexpr wchar_t k_szStorageKardName[] = L"Storage Kard";
inline constexpr wchar_t k_szSdCardName[] = L"SD Card";

inline constexpr auto k_internalDisk = JoinPath(L"\\", k_szInternalDiskName);
inline constexpr auto k_storageCard = JoinPath(L"\\", k_szStorageCardName);
inline constexpr auto k_sdCard = JoinPath(L"\\", k_szSdCardName);
inline constexpr auto k_systemFolder = JoinPath(k_internalDisk.text, L"\\System");
inline constexpr auto k_extensionsFolder = JoinPath(k_systemFolder.text, L"\\Extensions");
inline constexpr auto k_setupFile = JoinPath(k_systemFolder.text, L"\\QXSetup.xml");
// The simulated instrument's machine scenario.
inline constexpr auto k_scenarioFile = JoinPath(k_systemFolder.text, L"\\Scenario.txt");

inline constexpr const wchar_t* k_szInternalDisk = k_internalDisk.text;       // "\Internal Disk"
inline constexpr const wchar_t* k_szStorageCard = k_storageCard.text;         // "\Storage Card"
inline constexpr const wchar_t* k_szSdCard = k_sdCard.text;                   // "\SD Card"
inline constexpr const wchar_t* k_szSystemFolder = k_systemFolder.text;
inline constexpr const wchar_t* k_szExtensionsFolder = k_extensionsFolder.text; // no trailing "\"
inline constexpr const wchar_t* k_szSetupFile = k_setupFile.text;
inline constexpr const wchar_t* k_szScenarioFile = k_scenarioFile.text;

// The programs' own folders and files.
inline constexpr auto k_frfDataFolder = JoinPath(k_internalDisk.text, L"\\FRF");
inline constexpr auto k_frfCardDataFolder = JoinPath(k_storageCard.text, L"\\FRF");
inline constexpr auto k_klvBaseFolder = JoinPath(k_internalDisk.text, L"\\Kalv");
inline constexpr auto k_rotavikBaseFolder = JoinPath(k_internalDisk.text, L"\\Rotavik");
inline constexpr auto k_klvInternalResultsFolder = JoinPath(k_internalDisk.text, L"\\Analyser\\Kalv");
inline constexpr auto k_klvCardResultsFolder = JoinPath(k_storageCard.text, L"\\Analyser\\Kalv");

inline constexpr const wchar_t* k_szFrfDataFolder = k_frfDataFolder.text;         // "\Internal Disk\FRF"
inline constexpr const wchar_t* k_szFrfCardDataFolder = k_frfCardDataFolder.text; // "\Storage Card\FRF"
// The FRF tool's emulation input: a recording read instead of the hardware when present.
inline constexpr const wchar_t* k_szFrfEmulationFile = L"\\frf.wav";
inline constexpr const wchar_t* k_szKlvBaseFolder = k_klvBaseFolder.text;         // the Kalvenor edition's
inline constexpr const wchar_t* k_szRotavikBaseFolder = k_rotavikBaseFolder.text; // the Rotavik edition's
inline constexpr const wchar_t* k_szKlvInternalResultsFolder = k_klvInternalResultsFolder.text;
inline constexpr const wchar_t* k_szKlvCardResultsFolder = k_klvCardResultsFolder.text;

} // namespace QXLib::Device
