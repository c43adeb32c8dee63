/*
 * Tests the scenario text reader and loader. Parse turns "key = value" lines into ScenarioData:
 * machine sources, input sources, structure modes, noise band, hammer and fault settings. It
 * refuses a bad line with an error naming the file and line, and leaves the target unchanged when
 * it refuses. WAV recordings must exist and hold the named channel, and a good one plays through
 * the simulated instrument. Every bundled file must parse, and default.txt must match
 * Scenario::Default. Apply reads a file from the device root and installs it into both the engine
 * and the acquisition simulation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sndfile.h>
#include <vector>

#include "DaqTestSupport.h"
#include "QXAqeScenario.h"
#include "TestSupport.h"

using namespace QXAqe;

namespace {

// Standard gravity in m/s2. Amplitudes written in g are stored multiplied by it, as the
// expectations below check.
constexpr double k_dG = 9.80665;

// Parses under the name s.txt, which is the name every expected error below begins with.
bool Parse(const char* text, ScenarioData& d, std::string& error) { return Scenario::Parse(QXLib::Str(text), L"s.txt", d, error); }

// A mono recording at 8 kHz: a 100 Hz sine at half scale.
void WriteWav(const std::filesystem::path& host, int channels)
{
    // libsndfile needs the rate, channel count and format set before it opens a file for writing.
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(host.c_str(), SFM_WRITE, &info);
    ASSERT_NE(nullptr, f);
    std::vector<short> data;
    for (int i = 0; i < 8000; ++i)
        for (int c = 0; c < channels; ++c)
            data.push_back(static_cast<short>(16384 * std::sin(2 * 3.141592653589793 * 100 * i / 8000.0)));
    // Writes 8000 frames: one second at 8 kHz, which is 100 whole cycles of the 100 Hz sine.
    sf_writef_short(f, data.data(), 8000);
    sf_close(f);
}

} // namespace

TEST(AqeScenario, ReadsTheMachineSourcesAndFaults)
{
    // Text after # is dropped, even at the end of a value line. Both structure.mode lines are
    // kept, replacing the default modes.
    const char* text = "# a worn pump\n"
                       "rpm = 2950\n"
                       "x.harmonics = 0.5 0.1   # g peak\n"
                       "y.noise = 0.01\n"
                       "tacho.high_v = 2.5\n"
                       "ch2.source = machine.y\n"
                       "ch3.source = noise\n"
                       "noise.band_hz = 20 500\n"
                       "structure.mode = 50 0.02 0.5\n"
                       "structure.mode = 90 0.03 0.2\n"
                       "fault.stop_after_blocks = 2\n"
                       "fault.refuse_start = 1\n"
                       "fault.icp_open = 1 3\n"
                       "fault.dsp_state = 17 4\n";
    ScenarioData d;
    std::string error;
    ASSERT_TRUE(Parse(text, d, error)) << error;
    const Machine& m = d.daq.stMachine;
    EXPECT_EQ(m.dRpm, 2950.0);
    ASSERT_EQ(m.astInputs[0].adHarmonics.size(), 2u);
    // 0.1 g peak is stored as 0.1 x 9.80665 = 0.980665 m/s2.
    EXPECT_DOUBLE_EQ(m.astInputs[0].adHarmonics[1], 0.1 * k_dG);
    EXPECT_DOUBLE_EQ(m.astInputs[1].dNoiseRms, 0.01 * k_dG);
    // An input the file does not mention keeps the harmonics of Machine::Default.
    EXPECT_EQ(m.astInputs[2].adHarmonics, Machine::Default().astInputs[2].adHarmonics);
    EXPECT_EQ(2.5, d.daq.stTacho.dHighV);
    EXPECT_EQ(DaqSimulation::eSourceMachine, d.daq.astInputs[2].eSource);
    // ch2.source = machine.y lands on input index 2 with axis 1, since x is axis 0 and y is axis
    // 1.
    EXPECT_EQ(1, d.daq.astInputs[2].nMachineAxis);
    EXPECT_EQ(DaqSimulation::eSourceNoise, d.daq.astInputs[3].eSource);
    EXPECT_EQ(500.0, d.daq.stNoise.dHighHz);
    ASSERT_EQ(2u, d.daq.astModes.size()) << "the file's modes replace the default structure";
    EXPECT_EQ(90.0, d.daq.astModes[1].dFreqHz);
    EXPECT_EQ(d.engineFaults.nStopAfterBlocks, 2);
    EXPECT_TRUE(d.engineFaults.bRefuseStart);
    EXPECT_TRUE(d.daq.stFaults.bStartFails) << "a refused start holds for both engines";
    // fault.icp_open = 1 3 sets bits 1 and 3, giving 0b1010 = 10.
    EXPECT_EQ(0b1010u, d.daq.stFaults.nIcpOpenMask);
    EXPECT_EQ(17, d.daq.stFaults.nDspFaultState);
    EXPECT_EQ(4, d.daq.stFaults.nDspFaultPolls);
}

TEST(AqeScenario, EveryValueHasItsRangeAndAnErrorNamesFileAndLine)
{
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"rpm = 1500\nrpm = fast\n", "s.txt line 2: rpm needs a number"},
        {"rpm 1500\n", "s.txt line 1: \"rpm 1500\" is not \"key = value\""},
        {"\nfault.stop_after_blocks = 1.5\n", "s.txt line 2: fault.stop_after_blocks needs a whole number"},
        {"damping = 2\n", "s.txt line 1: damping must be between"},
        {"x.noise = -1\n", "s.txt line 1: x.noise must be between"},
        {"seed = -1\n", "s.txt line 1: seed must be between 0 and"},
        {"seed = 4294967296\n", "s.txt line 1: seed must be between"},
        {"resonance_hz = 0\n", "s.txt line 1: resonance_hz must be between"},
        {"rpm = 2e11\n", "s.txt line 1: rpm must be between"},
        {"rpm = nan\n", "s.txt line 1: rpm needs a number"},
        {"rpm = 60000\ndefect_order = 50\ndamping = 0.005\nresonance_hz = 50\n", "s.txt line 4: rpm, defect_order"},
        {"tacho.level = 2.5\n", "s.txt line 1: tacho.level unknown key"},
        {"ch4.source = hammer\n", "s.txt line 1: ch4.source unknown key"},
        {"ch1.source = laser\n", "s.txt line 1: ch1.source is none, hammer"},
        {"ch1.bias_v = 31\n", "s.txt line 1: ch1.bias_v must be between 0 and 30"},
        {"structure.mode = 0 0.02 1\n", "s.txt line 1: structure.mode frequency must be between"},
        {"structure.mode = 50 1 1\n", "s.txt line 1: structure.mode damping ratio must be between"},
        {"structure.mode = 50 0.1\n", "s.txt line 1: structure.mode needs frequency"},
        {"noise.band_hz = 500 20\n", "s.txt line 1: noise.band_hz needs the low edge below"},
        {"fault.icp_open = 4\n", "s.txt line 1: fault.icp_open inputs must be between 0 and 3"},
        {"fault.dsp_state = 19 3\n", "s.txt line 1: fault.dsp_state needs a state"},
        {"hammer.width_ms = 50\nhammer.period_s = 0.02\n", "s.txt line 2: hammer.period_s must be longer than a hit"},
        {"x.harmonics = 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33\n",
         "s.txt line 1: x.harmonics takes at most 32"},
    };
    for (const Case& c : cases) {
        ScenarioData d;
        d.daq.stMachine.dRpm = 123.0;
        std::string error;
        EXPECT_FALSE(Parse(c.text, d, error)) << c.text;
        // find returning 0 means the message starts with the expected text, so only its beginning
        // is fixed.
        EXPECT_EQ(0u, error.find(c.error)) << c.text << " gave: " << error;
        EXPECT_EQ(123.0, d.daq.stMachine.dRpm) << "a refused file changes nothing";
    }
    // The largest values accepted render in bounded time.
    ScenarioData d;
    std::string error;
    // The accepted extremes together must still render a 256-sample block at 51200 Hz.
    ASSERT_TRUE(Parse("rpm = 60000\ndefect_order = 50\nresonance_hz = 20000\ndamping = 0.5\n", d, error)) << error;
    EXPECT_EQ(256u, d.daq.stMachine.Render(0, 51200.0, 256, 1.0).size());
}

TEST(AqeScenario, WavRecordingsMustExistAndHaveTheChannel)
{
    // The temporary root maps device paths such as \rec.wav onto files under Host().
    QXTest::TempDeviceRoot root;
    WriteWav(root.Host() / "rec.wav", 1);
    ASSERT_TRUE(root.WriteFile(L"\\junk.wav", "RIFF this is not a recording"));
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"ch1.source = wav\n", "s.txt line 1: ch1 plays a WAV recording but names none"},
        {"ch1.source = wav\nch1.wav = \\missing.wav\n", "s.txt line 2: \\missing.wav is missing"},
        {"ch1.source = wav\nch1.wav = \\junk.wav\n", "s.txt line 2: \\junk.wav is missing or not a readable"},
        {"ch1.wav = \\rec.wav\nch1.source = wav\nch1.wav_channel = 1\n", "s.txt line 1: \\rec.wav has 1 channel(s)"},
    };
    for (const Case& c : cases) {
        ScenarioData d;
        std::string error;
        EXPECT_FALSE(Parse(c.text, d, error)) << c.text;
        EXPECT_EQ(0u, error.find(c.error)) << c.text << " gave: " << error;
    }

    // A good recording plays on its input, resampled to the channel's rate.
    ScenarioData d;
    std::string error;
    // With a full scale of 2, the half-scale recording plays as 1 m/s2 peak. Noise 0 leaves the
    // recording alone on the input.
    ASSERT_TRUE(Parse("ch1.source = wav\nch1.wav = \\rec.wav\nch1.wav_full_scale = 2\nch1.noise = 0\n", d, error)) << error;
    QXTest::DaqFixture fixture;
    // Installed after the fixture is built, because the fixture's constructor calls ResetForTests.
    Scenario::Install(d);
    auto& daq = QXTest::DaqFixture::Daq();
    // Input 1 is set at 100 mV per unit with a 1000 Hz span and 400 lines, in the argument order
    // that SetupHammerAndResponses uses.
    ASSERT_TRUE(daq.SetupChannel(1, 4, 100.0, 0, 9, 0, 1, 1, 1000.0, 0, 1, 0, 0, 1, 0, 400, 0));
    daq.SetInputRange(1, 1000);
    ASSERT_TRUE(daq.Start());
    ASSERT_TRUE(fixture.NextBlock());
    // 1 m/s2 peak at 100 mV per m/s2 gives 0.1 V against the 1000 mV range.
    EXPECT_NEAR(0.1, daq.GetMaxLevel(1), 0.002) << "half of 2 m/s2 at 100 mV per m/s2";
}

TEST(AqeScenario, TheBundledScenariosParseAndTheDefaultIsTheBuiltIn)
{
    // QX_ACQ_SCENARIOS_DIR is a macro naming the folder of bundled scenario files.
    const std::filesystem::path folder = QX_ACQ_SCENARIOS_DIR;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ScenarioData d;
        std::string error;
        // Every file in the folder must parse. The bytes are read raw and decoded as UTF-8.
        EXPECT_TRUE(Scenario::Parse(QXLib::Str::FromUtf8(text), QXLib::Str::FromUtf8(entry.path().filename().string()), d, error))
            << error;
        ++files;
        // Only default.txt is compared with the built-in defaults: sources, gains, noise, mode
        // frequencies, hammer peak and rpm.
        if (entry.path().filename() != "default.txt")
            continue;
        const ScenarioData def = Scenario::Default();
        for (std::size_t i = 0; i < def.daq.astInputs.size(); ++i) {
            EXPECT_EQ(def.daq.astInputs[i].eSource, d.daq.astInputs[i].eSource) << i;
            EXPECT_EQ(def.daq.astInputs[i].dGain, d.daq.astInputs[i].dGain) << i;
            EXPECT_EQ(def.daq.astInputs[i].dNoiseRms, d.daq.astInputs[i].dNoiseRms) << i;
        }
        ASSERT_EQ(def.daq.astModes.size(), d.daq.astModes.size());
        for (std::size_t i = 0; i < def.daq.astModes.size(); ++i)
            EXPECT_EQ(def.daq.astModes[i].dFreqHz, d.daq.astModes[i].dFreqHz);
        EXPECT_EQ(def.daq.stHammer.dPeak, d.daq.stHammer.dPeak);
        EXPECT_EQ(def.daq.stMachine.dRpm, d.daq.stMachine.dRpm);
    }
    // At least three files must be found, so an empty or wrong folder cannot pass silently.
    EXPECT_GE(files, 3);
}

TEST(AqeScenario, ApplyLoadsBothEnginesFromTheDeviceRoot)
{
    QXTest::TempDeviceRoot root;
    QXTest::DaqFixture fixture;
    // Written by an editor that starts UTF-8 files with a byte-order mark.
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\System\\Scenario.txt", "\xEF\xBB\xBFrpm = 900\nfault.no_tacho = 1\n"));
    // The second rpm of 0 is out of range, so the whole file is refused even though its first line
    // is valid.
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\System\\Bad.txt", "rpm = 900\nrpm = 0\n"));
    // Starts from the built-in simulation so that the rpm check below compares with
    // Machine::Default.
    Engine::Instance()->ResetSimulation();
    std::string error;
    EXPECT_FALSE(Scenario::Apply(L"\\Internal Disk\\System\\Missing.txt", &error));
    EXPECT_FALSE(Scenario::Apply(L"\\Internal Disk\\System\\Bad.txt", &error, L"bad.txt"));
    EXPECT_EQ(0u, error.find("bad.txt line 2: rpm must be between")) << error;
    EXPECT_EQ(Engine::Instance()->GetMachine().dRpm, Machine::Default().dRpm);
    // One good Apply reaches both the engine's machine and the acquisition simulation, including
    // the fault.
    ASSERT_TRUE(Scenario::Apply(L"\\Internal Disk\\System\\Scenario.txt"));
    EXPECT_EQ(Engine::Instance()->GetMachine().dRpm, 900.0);
    EXPECT_EQ(900.0, QXTest::DaqFixture::Daq().GetSimulation().stMachine.dRpm);
    EXPECT_TRUE(QXTest::DaqFixture::Daq().GetSimulation().stFaults.bNoTacho);
    // Reset again so later tests do not inherit rpm 900 and the missing tachometer.
    Engine::Instance()->ResetSimulation();
}
