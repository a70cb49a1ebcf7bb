#pragma once
// Runs a real browser (headless Chromium) on a written report: a screenshot and the page as the
// browser built it. DORV_CHROMIUM names a browser that is not on PATH.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The browser to run; empty when none is installed.
std::string FindChromium();

struct BrowserRun {
    bool finished = false;   // false: killed after the time limit
    int exitCode = -1;
    std::string output;      // stdout and stderr
};

class HeadlessBrowser {
public:
    // The browser's profile and home live in the folder.
    HeadlessBrowser(std::string program, std::filesystem::path folder);

    // A screenshot of the page at the window size into png.
    BrowserRun Screenshot(const std::string& url, const std::filesystem::path& png, int width, int height) const;
    // The page's DOM after loading; it is the run's output.
    BrowserRun DumpDom(const std::string& url) const;
    // Both runs: the screenshot, checked to be a PNG of the window size (and copied to
    // DORV_REPORT_SCREENSHOT when that is set, to be looked at), then the DOM into dom. An empty
    // text when both went well, else what went wrong with the browser's output.
    std::string RenderPage(const std::string& url, const std::filesystem::path& png, int width, int height,
                           std::string& dom) const;

private:
    BrowserRun Run(std::vector<std::string> args, const std::filesystem::path& outputFile) const;
    std::string m_program;
    std::filesystem::path m_folder;
};

// Checks that the file is a PNG of the given size; an empty text when it is, else what is wrong.
std::string CheckPng(const std::filesystem::path& png, std::uint32_t width, std::uint32_t height);
