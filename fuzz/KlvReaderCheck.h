#pragma once
// The checks of the ".ccs" and ".ccr" harnesses: a refused file leaves a prefilled object as
// it was, and a file that is accepted saves, and saves again after a load, byte for byte the same.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "QXKlvFile.h"
#include "QXKlvResults.h"

namespace QXFuzz {

inline const wchar_t* const k_szKlvFolder = L"\\Internal Disk\\Analyser\\Kalv";
inline const wchar_t* const k_szKlvInput = L"\\Internal Disk\\Analyser\\Kalv\\input.bin";
inline const wchar_t* const k_szKlvScratch = L"\\Internal Disk\\Analyser\\Kalv\\scratch.bin";
inline const wchar_t* const k_szKlvFirst = L"\\Internal Disk\\Analyser\\Kalv\\first.bin";
inline const wchar_t* const k_szKlvSecond = L"\\Internal Disk\\Analyser\\Kalv\\second.bin";

// A setup that differs from the defaults in many fields.
void FillSetup(QXKlv::Setup& setup);
// A partly measured job on that setup.
void FillResults(QXKlv::Results& results);

inline bool SaveKlv(QXKlv::Setup& setup, const wchar_t* path) { return setup.SaveToFile(path); }
inline bool SaveKlv(QXKlv::Results& results, const wchar_t* path) { return results.SaveToFile(path, nullptr); }

inline void Prefill(QXKlv::Setup& setup) { FillSetup(setup); }
inline void Prefill(QXKlv::Results& results) { FillResults(results); }

template <class T>
std::string SavedBytes(T& object)
{
    RemoveFile(k_szKlvScratch);
    Check(SaveKlv(object, k_szKlvScratch), "a prefilled object does not save");
    return GetFile(k_szKlvScratch);
}

// Loads the file at k_szKlvInput into a prefilled object and checks what the reader promises.
// T is constructed from args (the results folder for results).
template <class T, class... Args>
void CheckKlvReader(Args&&... args)
{
    MakeFolder(k_szKlvFolder);
    T target(args...);
    Prefill(target);
    const std::string before = SavedBytes(target);
    const int result = target.LoadFromFile(k_szKlvInput);
    if (result != QXKlv::eFileOk) {
        Check(SavedBytes(target) == before, "a refused file changed the object");
        return;
    }
    RemoveFile(k_szKlvFirst);
    Check(SaveKlv(target, k_szKlvFirst), "an accepted file cannot be saved");
    const std::string first = GetFile(k_szKlvFirst);
    T again(args...);
    Check(again.LoadFromFile(k_szKlvFirst) == QXKlv::eFileOk, "a saved file does not load");
    RemoveFile(k_szKlvSecond);
    Check(SaveKlv(again, k_szKlvSecond), "a loaded saved file cannot be saved");
    Check(GetFile(k_szKlvSecond) == first, "save, load and save give other bytes");
}

// Writes payload in a container exactly as the writers do, with the given version.
inline void PutKlvContainer(std::uint32_t version, const std::uint8_t* data, std::size_t size)
{
    MakeFolder(k_szKlvFolder);
    QXKlv::ByteArray payload;
    Check(payload.SetNumElements(static_cast<int>(size)), "payload not sized");
    if (size > 0)
        std::memcpy(payload.GetBufferPtr(), data, size);
    QXKlv::FileHeader header;
    QXKlv::ByteArray body;
    Check(QXKlv::MakeHeader(version, 0, payload, header) && QXKlv::CompressPayload(payload, body) &&
              QXKlv::WriteContainerFile(k_szKlvInput, header, body),
          "container not written");
}

} // namespace QXFuzz
