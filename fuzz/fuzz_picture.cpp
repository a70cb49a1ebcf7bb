// Feeds arbitrary bytes to the picture decoder.
#include <cstddef>
#include <cstdint>

#include "YUI32U.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Y_Archive archive(std::vector<std::uint8_t>(data, data + size));
    Y_Pixmap pixmap;
    Y_Error error;
    const bool ok = pixmap.LoadFromArchiveRaw(error, ".jpg", archive, nullptr);
    // A decoded picture has pixels and no complaint; a refused one is empty and says why.
    if (ok != error.IsEmpty() || ok == pixmap.IsEmpty()) __builtin_trap();
    if (ok && pixmap.GetPixels().size() != static_cast<std::size_t>(pixmap.GetWidth()) * pixmap.GetHeight() * 3) __builtin_trap();
    return 0;
}
