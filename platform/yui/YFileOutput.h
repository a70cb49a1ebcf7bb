#pragma once
#include <cstdio>
#include <functional>
#include <string>

// Writes a file whole or not at all: the writer fills a temporary file beside the target, which is
// flushed to disk and renamed into place; when the writer or the disk fails, the temporary file is
// removed and the target keeps what it held. Missing folders of the target are made. The file is
// readable by everyone (0644), as a printout or an export is meant to be passed on.
bool YWriteFileWhole(const std::string& path, const std::function<bool(std::FILE*)>& write);
