// Feeds arbitrary bytes to the reader of exchange trees in XML (files handed between programs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "YRL32U.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InstallQuietSink();

    const Y_LStringW xml(std::string(reinterpret_cast<const char*>(data), size));
    Y_Error error;
    const std::unique_ptr<Y_ExchangeItem> tree = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, error);
    // A tree and no report, or a report and nothing: never half of both.
    if (!tree) {
        if (error.IsEmpty()) __builtin_trap();
        return 0;
    }
    if (!error.IsEmpty()) __builtin_trap();
    // What was read writes, and reads back to what writes the same.
    Y_LStringW once, twice;
    Y_Error again;
    if (!Y_ExchangeItemXMLWriter::WriteToXMLString(*tree, once, again)) __builtin_trap();
    const std::unique_ptr<Y_ExchangeItem> back = Y_ExchangeItemDOMLoader::CreateFromXMLString(once, again);
    if (!back || !Y_ExchangeItemXMLWriter::WriteToXMLString(*back, twice, again) || once != twice) __builtin_trap();
    return 0;
}
