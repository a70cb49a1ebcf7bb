/*
 * Finds a Chromium program, runs it headless on a URL and checks the picture it writes. RenderPage
 * makes two browser runs in turn, screenshot then DOM, and stops at the first failure with a text
 * that says why. Both go through Run, which starts the process, sends its output to a log file,
 * polls for its end and reads the log back. The two runs share one profile below m_folder, so they
 * must not overlap.
 */
#include "support/HeadlessBrowser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <utility>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t BigEndian32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    // The most significant byte comes first: 00 00 05 00 gives 5 * 256 = 1280. The cast keeps
    // bytes from 0x80 up from being widened as negative numbers.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

}  // namespace

std::string FindChromium()
{
    if (const char* named = std::getenv("DORV_CHROMIUM"); named && *named) return named;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        for (const char* name : {"chromium", "chromium-browser"}) {
            // An empty entry in PATH stands for the current folder.
            const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
    return {};
}

HeadlessBrowser::HeadlessBrowser(std::string program, fs::path folder)
    : m_program(std::move(program)), m_folder(std::move(folder))
{
}

BrowserRun HeadlessBrowser::Screenshot(const std::string& url, const fs::path& png, int width, int height) const
{
    return Run({"--window-size=" + std::to_string(width) + "," + std::to_string(height), "--screenshot=" + png.string(),
                url},
               m_folder / "shot.log");
}

BrowserRun HeadlessBrowser::DumpDom(const std::string& url) const { return Run({"--dump-dom", url}, m_folder / "dom.log"); }

std::string HeadlessBrowser::RenderPage(const std::string& url, const fs::path& png, int width, int height,
                                        std::string& dom) const
{
    const BrowserRun shot = Screenshot(url, png, width, height);
    // A browser that could not be started and one that was killed both arrive here with finished
    // false and exit code -1.
    if (!shot.finished || shot.exitCode != 0)
        return "the screenshot run ended with " + std::to_string(shot.exitCode) + ":\n" + shot.output;
    if (std::string wrong = CheckPng(png, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        !wrong.empty())
        return wrong + ":\n" + shot.output;
    // Copied before the DOM run, so the picture is kept even when that run fails.
    if (const char* keep = std::getenv("DORV_REPORT_SCREENSHOT"); keep && *keep)
        fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
    const BrowserRun page = DumpDom(url);
    if (!page.finished || page.exitCode != 0)
        return "the DOM run ended with " + std::to_string(page.exitCode) + ":\n" + page.output;
    dom = page.output;
    return {};
}

// Runs the browser in a home of its own; killed after the time limit.
BrowserRun HeadlessBrowser::Run(std::vector<std::string> args, const fs::path& outputFile) const
{
    std::vector<std::string> all{m_program,
                                 "--headless",
                                 "--disable-gpu",
                                 "--no-first-run",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--user-data-dir=" + (m_folder / "profile").string()};
    if (::geteuid() == 0) all.push_back("--no-sandbox");   // the sandbox refuses to run as root
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The new HOME replaces the inherited one, which the loop leaves out, so the browser sees a
    // single value.
    std::vector<std::string> env{"HOME=" + m_folder.string()};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opening the log as descriptor 1 must come before duplicating it to 2. Both then share one
    // file position and do not overwrite each other. With a file instead of a pipe the browser
    // cannot block on unread output while the loop below just polls.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);   // its helpers go with it on a kill
    // Group 0 makes the child the leader of a new group whose id is its own pid; the kill of -pid
    // below depends on that.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, m_program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    BrowserRun result;
    if (rc != 0) {
        // posix_spawn returns the error number itself, so the text comes from rc and not from
        // errno.
        result.output = std::strerror(rc);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 at once while the browser still runs, which leaves room for the
        // deadline check.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.finished = true;
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // After the kill a blocking waitpid reaps the browser. finished stays false and the log is
        // still read, so the caller sees what was printed up to then.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    result.output = ReadText(outputFile);
    return result;
}

std::string CheckPng(const fs::path& png, std::uint32_t width, std::uint32_t height)
{
    const std::string bytes = ReadText(png);
    if (bytes.size() < 5000) return "the screenshot has only " + std::to_string(bytes.size()) + " bytes";
    // A PNG starts with an 8-byte signature and a 4-byte chunk length, then the type IHDR at
    // offset 12, the width at 16 and the height at 20. The size check above keeps these offsets
    // inside the text.
    if (bytes.substr(0, 8) != std::string("\x89PNG\r\n\x1a\n", 8) || bytes.substr(12, 4) != "IHDR")
        return "the screenshot is no PNG";
    if (BigEndian32(bytes, 16) != width || BigEndian32(bytes, 20) != height)
        return "the screenshot is " + std::to_string(BigEndian32(bytes, 16)) + "x" +
               std::to_string(BigEndian32(bytes, 20));
    return {};
}
