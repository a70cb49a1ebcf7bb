#pragma once
#include "YAF32U.h"

// The standard export of records: every field of the definition (its key paths, depth first) of
// every record, into a file the user names in a save dialog (proposed: the definition's key in the
// print folder). A name ending in ".xml" gets the exchange XML, any other the CSV of RFC 4180:
// UTF-8, one header line of key paths, one line per record, lines ending in CR LF, a field holding
// a comma, a quote or a line break in quotes with its quotes doubled. Values are their texts (dates
// ISO, flags 1/0, null empty). The file is written whole or not at all.
class Y_ExportController {
public:
    static constexpr const char* KeyWrite = "YUI_ERR_EXPORT_WRITE";    // file
    static constexpr const char* KeyRecord = "YUI_ERR_PRINT_RECORD";   // record class
    static constexpr const char* KeyValue = "YUI_ERR_PRINT_VALUE";     // field, record

    // False when the dialog was cancelled (nothing reported) or the export failed (reported to the
    // active error handler). The file written last is kept for the caller.
    bool DoStdExport(const Y_FieldContainerDef* def, const IStorableListe& records, Y_FieldContainerInfo* info);
    const Y_LStringW& GetOutputFile() const { return m_output; }

    static bool WriteCsv(const Y_FieldContainerDef& def, const IStorableListe& records, const Y_LStringW& file,
                         Y_Error& error, Y_FieldContainerInfo* info);
    // A class item named after the definition's key with a sequence "records" of class items
    // "record"; each field is a text value in class items nested as its containers are.
    static bool WriteXml(const Y_FieldContainerDef& def, const IStorableListe& records, const Y_LStringW& file,
                         Y_Error& error, Y_FieldContainerInfo* info);
    // One field of CSV as RFC 4180 writes it.
    static std::string CsvField(const std::string& text);

private:
    Y_LStringW m_output;
};
