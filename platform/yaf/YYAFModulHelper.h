#pragma once
#include "YRL32U.h"
#include "yrl/YExchange.h"

// Small services of the framework for the modules. The modules' own helpers derive from it; all
// services are static.
class Y_YAFModulHelper : public IObject {
public:
    // A hook to attach a debugger at a module's start: when the environment variable
    // DORV_STOP_FOR_DEBUGGER names the module key (case-insensitive), the process reports its id
    // and waits until a debugger (or kill -CONT) continues it. Otherwise nothing happens.
    static void StopForDebugger(const Y_LStringW& moduleKey);

    // True when the item holds a child of every name (case-insensitive). With an error given, each
    // missing name is reported there as "YAF_ERR_MISSING_XVALUE". A null item holds nothing.
    static bool CheckXKeyPresence(const Y_ExchangeItemClass* item, const Y_String_Array& keys, Y_Error* error = nullptr);
    static bool CheckXKeyPresence(const Y_ExchangeItemClass* item, const Y_LStringW& key, Y_Error* error = nullptr)
    {
        return CheckXKeyPresence(item, Y_String_Array{key}, error);
    }

    // The XML data log: when the system setting "XmlDataLogDirectory" names a directory, the item is
    // written there as "<log key>_<data name>_<time>_<n>.xml" (names made safe for a file name).
    // Without the setting (the default) nothing is written and the call succeeds. The files are
    // readable by their owner only. False (reported to the active error handler) when the file
    // cannot be written.
    static bool LogXMLData(const Y_LStringW& dataName, const Y_LStringW& logKey, const Y_ExchangeItem* item);
    static constexpr const char* KeyXmlDataLogDirectory = "XmlDataLogDirectory";
};
