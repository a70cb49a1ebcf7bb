// Loads a written report in a real browser (headless Chromium) and takes a screenshot. Skipped when
// no browser is installed; DORV_CHROMIUM names one that is not on PATH. With DORV_REPORT_SCREENSHOT
// set, the screenshot is copied there to be looked at.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include "SampleReport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string FindChromium()
{
    if (const char* named = std::getenv("DORV_CHROMIUM"); named && *named) return named;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        for (const char* name : {"chromium", "chromium-browser"}) {
            const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
    return {};
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    std::string output;   // stdout and stderr
};

// Runs the browser with the arguments in a home of its own; killed after the time limit.
RunResult RunBrowser(const std::string& program, const std::vector<std::string>& args, const fs::path& home,
                     const fs::path& outputFile)
{
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env{"HOME=" + home.string()};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);   // its helpers go with it on a kill
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    RunResult result;
    if (rc != 0) {
        result.output = std::strerror(rc);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.finished = true;
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    result.output = ReadFile(outputFile);
    return result;
}

std::uint32_t BigEndian32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

}  // namespace

TEST(ReportBrowser, ChromiumRendersAReportWithItsPictures)
{
    const std::string chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "no browser installed (chromium not on PATH, DORV_CHROMIUM not set)";

    TempDir dir;
    ReportFolders folders(dir.Path());
    fs::create_directories(dir.Path() / "res" / "YBS");
    Y_Error error;
    ASSERT_TRUE(SamplePicture(200, 60, 3).Save(Y_LStringW((dir.Path() / "res/YBS/logo.jpg").string()), error));

    SampleReporter reporter;
    Y_Report report;
    ASSERT_TRUE(reporter.Build(report, "B/2026..17",
                               {{"1", "FE-100", "Fenster 1-flg. <script>document.title='pwned'</script>"},
                                {"2", "TU-200", "Haustür \"Nord\" & 'Süd'", 1},
                                {"3", "RO-300", "Rollladen ohne Bild", 4, false}},
                               true));
    Y_LStringW written;
    ASSERT_TRUE(reporter.WriteReport(report, Y_LStringW((dir.Path() / "reports").string()), "Auftrag B/2026..17",
                                     written, error))
        << error.ToText().str();

    const fs::path png = dir.Path() / "shot.png";
    std::vector<std::string> common{"--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                                    "--disable-component-update", "--disable-sync",
                                    "--user-data-dir=" + (dir.Path() / "profile").string()};
    if (::geteuid() == 0) common.push_back("--no-sandbox");   // the sandbox refuses to run as root
    const std::string url = Y_Report::PictureUrl(written, {}).str();

    std::vector<std::string> shotArgs = common;
    shotArgs.insert(shotArgs.end(), {"--window-size=1280,1000", "--screenshot=" + png.string(), url});
    const RunResult shot = RunBrowser(chromium, shotArgs, dir.Path(), dir.Path() / "shot.log");
    ASSERT_TRUE(shot.finished) << "the browser did not finish:\n" << shot.output;
    EXPECT_EQ(shot.exitCode, 0) << shot.output;

    const std::string bytes = ReadFile(png);
    ASSERT_GT(bytes.size(), 5000u) << shot.output;
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(bytes, 16), 1280u);
    EXPECT_EQ(BigEndian32(bytes, 20), 1000u);
    if (const char* keep = std::getenv("DORV_REPORT_SCREENSHOT"); keep && *keep)
        fs::copy_file(png, keep, fs::copy_options::overwrite_existing);

    // The hostile description is a text of the page, not a script that ran.
    std::vector<std::string> domArgs = common;
    domArgs.insert(domArgs.end(), {"--dump-dom", url});
    const RunResult dom = RunBrowser(chromium, domArgs, dir.Path(), dir.Path() / "dom.log");
    ASSERT_TRUE(dom.finished) << dom.output;
    EXPECT_EQ(dom.exitCode, 0) << dom.output;
    EXPECT_NE(dom.output.find("<title>Auftrag: B/2026..17</title>"), std::string::npos) << dom.output;
    EXPECT_NE(dom.output.find("&lt;script&gt;document.title='pwned'&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(dom.output.find("<script"), std::string::npos);
}
