// Writes the seed corpora of the fuzz harnesses with the system's own writers:
//   make_seeds OUTPUT_FOLDER
// creates OUTPUT_FOLDER/<harness>/ with a few files each. Text inputs that live in the source
// tree (resources, key scripts, scenarios) are copied by run.sh instead.

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BmpCodec.h"
#include "FRFParams.h"
#include "KlvReaderCheck.h"
#include "QXFRFFile.h"
#include "QXLibRegistry.h"
#include "QXLibZLib.h"
#include "QXMtCsv.h"
#include "QXSetupManager.h"

namespace {

// Output root taken from argv[1]; every Seed writes beneath it, so main sets it before any seed
// function runs.
std::filesystem::path g_out;

// Writes bytes to g_out/harness/name, creating the harness folder first; binary mode keeps NUL and
// CR bytes unchanged, and a file already there is truncated and rewritten.
void Seed(const std::string& harness, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path folder = g_out / harness;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Copies the array into a string byte for byte, using its element count as the length.
std::string Bytes(const QXKlv::ByteArray& a)
{
    return std::string(reinterpret_cast<const char*>(a.GetBufferPtrRO()), static_cast<std::size_t>(a.GetNumElements()));
}

// A written ".ccs" or ".ccr" as a whole file and as a payload seed (version byte + payload).
void KlvSeeds(const std::string& kind, const std::string& name, std::uint8_t versionByte)
{
    // Takes whatever file the caller last saved at the scratch path, so each call must come right
    // after a SaveToFile to that path.
    const std::string file = QXFuzz::GetFile(QXFuzz::k_szKlvScratch);
    Seed(kind + "_file", name, file);
    QXKlv::FileHeader header;
    QXKlv::ByteArray payload;
    // The file must read back as eFileOk; the payload it yields becomes the second seed.
    QXFuzz::Check(QXKlv::ReadContainerFile(QXFuzz::k_szKlvScratch, 0, 0xFFFFFFFFu, true, header, payload) ==
                      QXKlv::eFileOk,
                  "a written file does not read");
    // The payload seed is one version byte followed by the payload bytes, e.g. byte 6 and then the
    // payload for a setup.
    Seed(kind + "_payload", name, std::string(1, static_cast<char>(versionByte)) + Bytes(payload));
}

void SetupSeeds()
{
    QXKlv::Setup plain;
    QXFuzz::Check(plain.SaveToFile(QXFuzz::k_szKlvScratch), "setup not saved");
    KlvSeeds("ccs", "default", 6); // version byte 6: version 7
    QXKlv::Setup rich;
    // Filling it, making it triaxial with two bands and giving it a one-byte picture makes the
    // second setup seed carry more than the default one.
    QXFuzz::FillSetup(rich);
    rich.SetTriaxial();
    rich.SetNumBands(2);
    QXKlv::ByteArray picture;
    picture.Append(static_cast<unsigned char>('B'));
    rich.SetPicture(picture, 1);
    QXFuzz::Check(rich.SaveToFile(QXFuzz::k_szKlvScratch), "setup not saved");
    KlvSeeds("ccs", "rich", 6);
}

void ResultsSeeds()
{
    QXKlv::Results plain(QXFuzz::k_szKlvFolder);
    plain.SetSetup(QXKlv::Setup());
    QXFuzz::Check(plain.SaveToFile(QXFuzz::k_szKlvScratch, nullptr), "results not saved");
    // Results seeds carry version byte 4, while setup seeds carry 6.
    KlvSeeds("ccr", "default", 4);
    QXKlv::Results job(QXFuzz::k_szKlvFolder);
    QXFuzz::FillResults(job);
    QXFuzz::Check(job.SaveToFile(QXFuzz::k_szKlvScratch, nullptr), "results not saved");
    KlvSeeds("ccr", "job", 4);
}

void CsvSeeds()
{
    const wchar_t* const path = L"\\Internal Disk\\seed.csv";
    QXMtCsv csv;
    csv.SetParam("Application", "FRF");
    csv.SetParam("No. of Lines", 400.0);
    csv.SetParam("Gain", "2");
    csv.AddBlankExtParams(2);
    for (int t = 0; t < 2; ++t) {
        QXMtCsv::Trace* trace = nullptr;
        // Two traces, named "Freq" and "Mag, dB". Trace 0 gets samples 0, 1.5, 3, 4.5 and 6; trace
        // 1 gets -1, 0.5, 2, 3.5 and 5.
        QXFuzz::Check(csv.AddTrace(QXMtCsv::Param(t == 0 ? "Freq" : "Mag, dB", static_cast<double>(t)), &trace),
                      "trace not added");
        for (int s = 0; s < 5; ++s)
            trace->AddSample(s * 1.5 - t);
        trace->m_bHasRpmStamp = true;
        trace->m_dRpmStamp = 1490.0;
        // Only the first trace has a time stamp, so the seed holds a trace with one and a trace
        // without.
        trace->m_bHasTimeStamp = t == 0;
        trace->m_dTimeStamp = 12.5;
    }
    QXFuzz::Check(csv.Write(path), "csv not written");
    Seed("csv", "traces", QXFuzz::GetFile(path));
    // The same path is rewritten with an empty csv, giving a second seed that has no parameters or
    // traces.
    QXMtCsv empty;
    QXFuzz::Check(empty.Write(path), "csv not written");
    Seed("csv", "empty", QXFuzz::GetFile(path));
}

void SettingsSeeds()
{
    QXFuzz::MakeFolder(L"\\Internal Disk\\System");
    QXSetupManager* store = QXSetupManager::Instance();
    store->SetItem(L"Language", L"9", QXSetupManager::eTypeInteger);
    store->SetItem(L"Contrast", L"0.5", QXSetupManager::eTypeFloat);
    // The ampersand and angle brackets must be escaped in XML, so the seed holds escaped text.
    store->SetItem(L"Owner", L"A & <B>", QXSetupManager::eTypeString);
    store->SetItem(L"Backlight", L"True", QXSetupManager::eTypeEnum);
    QXFuzz::Check(store->Save(), "settings not saved");
    Seed("settings_xml", "items", QXFuzz::GetFile(QXSetupManager::k_szSetupFile));
}

void BmpSeeds()
{
    // A 5 by 3 image whose pixel (x, y) packs x*50, y*80 and 7; pixel (4, 2) packs 200, 160 and 7.
    QXGdi::Image image(5, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.Set(x, y, QXGdi::PackRgb(static_cast<std::uint32_t>(x * 50), static_cast<std::uint32_t>(y * 80), 7));
    const std::vector<std::uint8_t> bytes = QXGdi::EncodeBmp(image);
    Seed("bmp", "5x3", std::string(bytes.begin(), bytes.end()));
}

void RegistrySeeds()
{
    QXLib::Registry key;
    QXFuzz::Check(key.Open(QXLib::Registry::eCurrentUser, L"Software\\Quorvane\\FRF", QXLib::Registry::eReadWrite),
                  "key not opened");
    key.SetValue(L"Language", 9u);
    key.SetValue(L"Path", L"\\Internal Disk\\FRF=x");
    // Two registry values and one profile integer end up in the one store file that is seeded.
    QXLib::Profile::WriteInt(L"Quorvane", L"FRF", L"Settings", L"Contrast", 5);
    Seed("registry", "store", QXFuzz::GetFile(L"\\QXRegistry.txt"));
}

void ZlibSeeds()
{
    const std::string text = "payload payload payload 0123456789";
    const QXLib::CompressZLib compressed(QXLib::Compress::eBest, text.data(), text.size());
    // Four-byte little-endian size header as fuzz_zlib reads it: the 34-byte text gives 22 00 00
    // 00, and the compressed stream follows.
    std::string seed(4, '\0');
    for (int i = 0; i < 4; ++i)
        seed[static_cast<std::size_t>(i)] = static_cast<char>((text.size() >> (8 * i)) & 0xFF);
    seed.append(reinterpret_cast<const char*>(compressed.GetBufferPtrRO()), static_cast<std::size_t>(compressed.GetNumElements()));
    Seed("zlib", "text", seed);
}

void WavSeeds()
{
    // The WAV is written with libsndfile to a real file under the output root, read back whole as
    // the seed, then removed.
    const std::filesystem::path path = g_out / "seed.wav";
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    QXFuzz::Check(file != nullptr, "wav not created");
    // 40 stereo frames are 80 interleaved shorts; sample i is i*300, so the largest, i = 79, is
    // 23700 and fits a short.
    std::vector<short> frames(2 * 40);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<short>(i * 300);
    // sf_writef_short counts frames, not samples, so 40 writes all 80 values.
    sf_writef_short(file, frames.data(), 40);
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    Seed("wav", "stereo", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    std::filesystem::remove(path);
}

void FrfSeeds()
{
    const wchar_t* const path = L"\\Internal Disk\\FRF\\seed.csv";
    QXFuzz::MakeFolder(L"\\Internal Disk\\FRF");
    FRFTool::QXFRFFile file(L"FRF");
    FRFTool::FRFParams params;
    QXLib::Array<double> points, magnitude, phase, coherence;
    // All four arrays get four elements before they are indexed below.
    for (QXLib::Array<double>* a : {&points, &magnitude, &phase, &coherence})
        a->SetNumElements(4);
    for (int i = 0; i < 4; ++i) {
        // At i = 3: point 37.5, magnitude 3.25, phase -135, coherence 0.7.
        points[i] = 12.5 * i;
        magnitude[i] = 0.25 + i;
        phase[i] = -45.0 * i;
        coherence[i] = 1.0 - 0.1 * i;
    }
    QXFuzz::Check(file.Write(path, params, points, magnitude, phase, coherence), "FRF file not written");
    Seed("frf_file", "measurement", QXFuzz::GetFile(path));
    params.SetInputChannels(FRFTool::FRFParams::eCH1CH2CH3);
    QXLib::Array<double> none;
    // A second write with three input channels and empty arrays overwrites the path, giving the
    // setup-only seed.
    QXFuzz::Check(file.Write(path, params, none, none, none, none), "FRF setup not written");
    Seed("frf_file", "setup", QXFuzz::GetFile(path));
}

// Text files of the readers that have no writer of their own, in the forms they are met.
void TextSeeds()
{
    // One entry padded with blanks, an empty line and no final newline, as list files are met.
    Seed("operator_list", "latin1", "Bob\nAnn\n  Eve  \n\n\xC9mile");
    // The length is given because the bytes contain NULs, which would otherwise end the string
    // early.
    Seed("operator_list", "utf16", std::string("\xFF\xFE\x41\x01u\0k\0a\0s\0z\0\n\0B\0o\0b\0", 22));
    Seed("operator_list", "utf8", "\xEF\xBB\xBF\xC5\x81ukasz\r\nBob\r\n");
    Seed("equi_filter", "three", "1\r\n3\r\n0.5\r\n1.25 dB\r\n-2\r\nignored\r\n");
    Seed("sensor_file", "two", "# sensors\nShop hammer; 2; N; 2.25; 0; On; 2\nProbe; 1; um; 8; -1.5; Off; 3\n");
    Seed("status_text", "plain", "Choose the pump's setup");
    Seed("status_text", "utf8", "\xEF\xBB\xBFPumpe w\xC3\xA4hlen\r\n\tZeile 2 &Taste");
    // 24 bytes in which two NULs separate the three fields, as the job-info harness splits them.
    Seed("job_info", "fields", std::string("ACME Ltd\0Pump 7\0J. Smith", 24));
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument is required; anything else prints the usage and exits with code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    g_out = argv[1];
    QXFuzz::UseDeviceRoot();
    // The folder is made before SetupSeeds and ResultsSeeds save to the scratch file.
    QXFuzz::MakeFolder(QXFuzz::k_szKlvFolder);
    SettingsSeeds();
    SetupSeeds();
    ResultsSeeds();
    CsvSeeds();
    BmpSeeds();
    RegistrySeeds();
    ZlibSeeds();
    WavSeeds();
    FrfSeeds();
    TextSeeds();
    return 0;
}
