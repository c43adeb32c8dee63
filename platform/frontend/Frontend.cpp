/*
 * Runs one program on the host. It parses the host options, prepares the device root with its
 * internal disk and resources, and optionally loads a key script and a scenario. It then
 * configures the platform, installs either the headless runner or a window as the input source,
 * and calls the program's WinMain with the joined command line. Folders created along the way are
 * tracked by FoldersOfAFailedStart and removed again on every early return. After WinMain returns,
 * the script player's state can turn the program's own exit code into one of the front end's error
 * codes.
 */
#include "Frontend.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CWinApp.h"
#include "CeHost.h"
#include "CeInput.h"
#include "CePower.h"
#include "CeMessages.h"
#include "DeviceControls.h"
#include "FrontendOptions.h"
#include "HeadlessRunner.h"
#include "KeyScript.h"
#include "QXAqeScenario.h"
#include "QXDialog.h"
#include "QXLibClock.h"
#include "QXLibDeviceFolders.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "QXLibPlat.h"
#include "ResourceInstaller.h"
#include "ScriptPlayer.h"
#include "WindowFrontend.h"

namespace QXFrontend {

namespace fs = std::filesystem;

namespace {

// Scenario files above 64 KiB are refused by ApplyScenario before being read, so the whole file
// can be held in memory and compared with the installed copy.
constexpr std::uintmax_t kMaxScenarioBytes = 64 * 1024;

// Prints "program: message" to stderr and yields k_nExitBadRun, so callers can write return
// Fail(...); multi-line messages such as the usage text pass through unchanged.
int Fail(const std::string& program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    std::fflush(stderr);
    return k_nExitBadRun;
}

// Why a folder cannot be used (or created) as a folder.
std::string FolderProblem(const fs::path& folder)
{
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status))
        return "it is a file, not a folder";
    // Creating the folder here only serves to obtain the system's error message; when
    // create_directories reports no error, the generic text is returned instead.
    fs::create_directories(folder, ec);
    return ec ? ec.message() : "it cannot be created";
}

// The folders a run creates before its program starts; unless the program starts, they go
// again with everything in them, so a failed start leaves nothing behind.
class FoldersOfAFailedStart {
public:
    FoldersOfAFailedStart() = default;
    FoldersOfAFailedStart(const FoldersOfAFailedStart&) = delete;
    FoldersOfAFailedStart& operator=(const FoldersOfAFailedStart&) = delete;
    ~FoldersOfAFailedStart()
    {
        std::error_code ec;
        // Removes the noted folders newest first, each with its whole contents; errors are ignored
        // because this runs on the way out of a failed start.
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            fs::remove_all(*it, ec);
    }
    // Called before the folder is made: remembers it when it is not there yet.
    void Note(const fs::path& folder)
    {
        std::error_code ec;
        // symlink_status makes a dangling link at that path count as existing, so it is not noted;
        // only a path with nothing there at all is remembered.
        if (!fs::exists(fs::symlink_status(folder, ec)))
            m_created.push_back(folder);
    }
    // Once this is called the list is empty and the destructor removes nothing, so the folders
    // stay for the running program and after it.
    void ProgramStarts() { m_created.clear(); }

private:
    std::vector<fs::path> m_created;
};

// The device root with its internal disk, and the programs' resource data in it.
bool PrepareDeviceRoot(const fs::path& root, const FrontendOptions& o, std::string& error)
{
    // The order matters: the root is set before the volume is added, the volume exists before
    // stale temporaries are cleaned from it, and resources are installed last into the prepared
    // tree.
    if (!QXLib::DeviceRoot::Set(root)) {
        error = "cannot use " + root.string() + " as the device root: " + FolderProblem(root);
        return false;
    }
    if (!QXLib::DeviceRoot::AddVolume(QXLib::Device::k_szInternalDiskName)) {
        error = "cannot create the Internal Disk in " + root.string() + ": " + FolderProblem(root / "Internal Disk");
        return false;
    }
    // What the writes of an earlier run that was killed or lost its power left half done.
    QXLib::RemoveStaleHostTemporaries(QXLib::DeviceRoot::Get(), true);
    // Without --resources the built-in default resource folder is used.
    const fs::path resources = o.resources.empty() ? fs::path(QX_DEFAULT_RESOURCES) : fs::path(o.resources);
    std::string why;
    if (!QXRes::ResourceInstaller::InstallToDevice(resources, why)) {
        error = "cannot install the resource data: " + why;
        return false;
    }
    return true;
}

// The scenario file goes into the device, where the simulated instrument reads it.
bool ApplyScenario(const std::string& hostFile, std::string& error)
{
    std::error_code ec;
    // file_size reports failure through ec; the ec test below comes first, so a failed size is
    // never compared with the limit.
    const auto size = fs::file_size(hostFile, ec);
    std::ifstream in(hostFile, std::ios::binary);
    if (ec || !in || size > kMaxScenarioBytes) {
        error = hostFile + ": cannot read the scenario (missing, or larger than 64 KiB)";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    // Written only when it changes, so that a read-only or full device root still runs.
    fs::path installedPath;
    std::ostringstream installedText;
    // When the device path cannot be mapped to a host path, installedText stays empty, so any
    // non-empty scenario is written.
    if (QXLib::ToHostPath(QXLib::Device::k_szScenarioFile, installedPath)) {
        std::ifstream installed(installedPath, std::ios::binary);
        installedText << installed.rdbuf();
    }
    if (installedText.str() != bytes &&
        !QXLib::WriteFileAtomically(QXLib::Device::k_szScenarioFile, bytes.data(), bytes.size())) {
        error = "cannot write the scenario into the device root";
        return false;
    }
    // Apply is given the device path of the copy just checked or written, together with the host
    // file's name.
    if (!QXAqe::Scenario::Apply(QXLib::Device::k_szScenarioFile, &error, QXLib::Str::FromUtf8(hostFile)))
        return false;
    return true;
}

void ConfigurePlatform(const FrontendOptions& o)
{
    // Screen mode and keymap are always set (2 each by default); platform type, model type and
    // model number are only passed on when their option was given.
    QXDialog::SetScreenMode(o.screenMode);
    QXDialog::SetKeymapType(o.keymap);
    QXLib::Plat* plat = QXLib::Plat::Instance();
    if (o.platformType)
        plat->SetPlatformType(*o.platformType);
    if (o.modelType)
        plat->SetModelType(*o.modelType);
    if (o.modelNumber)
        plat->SetModelNumber(*o.modelNumber);
    plat->SetAlternativeHardware(o.alternativeHardware);
}

} // namespace

int Run(int argc, char** argv, WinMainFunction winMain)
{
    // Falls back to "program" when argv is empty or argv[0] is null; the name prefixes every error
    // message and titles the window.
    const std::string program = argc > 0 && argv[0] ? fs::path(argv[0]).filename().string() : "program";
    FrontendOptions o;
    std::string error;
    // Skips argv[0]; with argc 0 the range is empty. A parse error is followed by the full usage
    // text.
    if (!ParseFrontendOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), o, error))
        return Fail(program, error + "\n" + FrontendUsage());
    if (o.help) {
        std::fputs(FrontendUsage(), stdout);
        return 0;
    }
    // The program sees the name it was started under (a link's own name, not its target's),
    // as the device reports a module's file name.
    if (argc > 0 && argv[0]) {
        std::error_code ec;
        const fs::path started = fs::absolute(argv[0], ec);
        if (!ec)
            Ce::SetModuleFileName(started.wstring());
    }
    std::wstring commandLine;
    // Joined before any folder exists, so a word with a double quote fails without touching the
    // device root.
    if (!JoinCommandLine(o.programArgs, commandLine, error))
        return Fail(program, error);

    std::unique_ptr<ScriptPlayer> player;
    auto power = std::make_shared<Ce::ScriptedPowerSource>();
    DeviceControls device(power);
    std::vector<ScriptCommand> commands;
    // The script is read and parsed before the device root is touched, so a bad script leaves no
    // folders behind.
    if (!o.script.empty() && !LoadKeyScript(o.script, commands, error))
        return Fail(program, error);
    FoldersOfAFailedStart created;
    const fs::path root = o.deviceRoot.empty() ? fs::path(QX_DEFAULT_DEVICE_ROOT) : fs::path(o.deviceRoot);
    // Noted before PrepareDeviceRoot may create it, so a root that did not exist is removed again
    // if any later step fails.
    created.Note(root);
    if (!PrepareDeviceRoot(root, o, error))
        return Fail(program, error);
    if (!o.script.empty()) {
        // Without --out, shots and tree dumps go to the current folder, which already exists and
        // so is not recorded by Note.
        const fs::path out = o.outDir.empty() ? fs::current_path() : fs::path(o.outDir);
        created.Note(out);
        std::error_code ec;
        fs::create_directories(out, ec);
        // The check is whether a folder is there afterwards, which also accepts a folder that
        // already existed.
        if (!fs::is_directory(out, ec))
            return Fail(program, "cannot create the output folder " + out.string() + ": " + FolderProblem(out));
        // commands is moved into the player and must not be used after this line.
        player = std::make_unique<ScriptPlayer>(std::move(commands), out, device);
    }
    if (!o.scenario.empty() && !ApplyScenario(o.scenario, error))
        return Fail(program, error);
    ConfigurePlatform(o);
    // The power source shared with DeviceControls becomes the device's power source, so scripted
    // power events and the program act on one object.
    Ce::SetPowerSource(power);

    std::shared_ptr<Ce::InputSource> input;
    std::shared_ptr<HeadlessRunner> headless;
    if (o.IsHeadless()) {
        QXLib::Clock::SetVirtual(true); // this thread runs the program's windows and the script
        QXLib::Clock::SetThreadName("UI thread");
        // IsHeadless requires a script, so player was created above and is always set here.
        headless = std::make_shared<HeadlessRunner>(*player, device);
        input = headless;
    } else {
        WindowSettings settings;
        settings.scale = o.scale;
        settings.quitAfterMs = o.quitAfterMs;
        settings.title = program;
        // Without a script player.get() is null and the window runs without one; a null result
        // means the window could not be opened, with the reason in error.
        input = OpenWindowFrontend(settings, player.get(), device, error);
        if (!input)
            return Fail(program, error);
    }
    Ce::SetInputSource(input);
    // From here on the created folders are kept, whatever the program does.
    created.ProgramStarts();

    // Both instance handles are null; commandLine.data() hands WinMain the wide buffer, which
    // lives until Run returns.
    const int result = winMain(nullptr, nullptr, commandLine.data(), SW_SHOW);

    // The input source is detached from the device before the local reference to the runner or
    // window is dropped.
    Ce::SetInputSource(nullptr);
    input.reset();
    // A failed script command takes precedence: the player's error is reported and the exit code
    // is k_nExitBadRun (2), whatever the program returned.
    if (player && player->HasFailed())
        return Fail(program, o.script + ": " + player->Error());
    // Only the headless runner records a dialog that was open when quitting was asked; the run
    // ends with code 5 even if the program itself exited normally.
    if (headless && headless->EndedInDialog() && !player->HasFailed()) {
        Fail(program, o.script + ": the script ended while a dialog was still open (\"" + headless->OpenDialogText() +
                          "\"); answer it in the script before the end");
        return k_nExitScriptEndedInDialog;
    }
    // Commands left over mean the program quit before the script ran out; the first unrun command
    // is named and the exit code is 3.
    if (player && !player->IsFinished()) {
        Fail(program, o.script + ": the program ended before the script did; not run: " + player->NextCommandText());
        return k_nExitScriptNotFinished;
    }
    // Otherwise the program's own WinMain result becomes the process exit code.
    return result;
}

} // namespace QXFrontend
