// Feeds arbitrary bytes to the reader of archived technical information.
#include <cstddef>
#include <cstdint>

#include "YAF32U.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InstallQuietSink();

    Y_Archive archive(std::vector<std::uint8_t>(data, data + size));
    Y_TechnikInfos infos;
    if (infos.LoadFromArchive(archive, nullptr)) {
        // What was read must write and read back to the same.
        Y_Archive again(infos.GetArchiveSize());
        infos.StoreToArchive(again, nullptr);
        if (again.GetSize() != infos.GetArchiveSize()) __builtin_trap();
        again.Reset();
        Y_TechnikInfos back;
        if (!back.LoadFromArchive(again, nullptr) || !(back == infos)) __builtin_trap();
    } else if (!infos.IsEmpty()) {
        __builtin_trap();
    }
    return 0;
}
