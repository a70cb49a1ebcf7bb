/*
 * Turns the field values of a list of records into a CSV or XML file. The interactive export asks
 * for a file name, picks the format from its extension and calls the matching writer. Both writers
 * take the field paths from the definition and collect all texts first, so a record that fails
 * ends the export before the file is written. Errors gather in one Y_Error, which the interactive
 * export reports; the writers themselves just return false.
 */
#include "yui/YExportController.h"

#include <cstdio>
#include <filesystem>

#include "yui/YFileDialog.h"
#include "yui/YFileOutput.h"
#include "yui/YPrintJob.h"

namespace {

// The texts of every field of every record, in the order of the paths.
bool CollectRows(const Y_String_Array& paths, const IStorableListe& records,
                 std::vector<std::vector<Y_LStringW>>& rows, Y_Error& error, Y_FieldContainerInfo* info)
{
    for (int i = 0; i < records.GetCount(); ++i) {
        const IStorable* record = records.GetAt(i);
        // The cast gives null both for a null record and for one that offers no field values, so
        // the error branch has to test record again before asking its class name.
        const auto* source = dynamic_cast<const IFieldValueSource*>(record);
        if (!source) {
            error.AddTailErrKey(Y_ExportController::KeyRecord, {record ? record->ClassName() : Y_LStringW("null")});
            return false;
        }
        std::vector<Y_LStringW> row;
        for (int p = 0; p < paths.GetSize(); ++p) {
            Y_FieldContainerItem item(paths.GetAt(p));
            if (!source->FillFieldContainer(paths.GetAt(p), item, info)) {
                error.AddTailErrKey(Y_ExportController::KeyValue, {paths.GetAt(p), record->GetYid().ToString()});
                return false;
            }
            row.push_back(item.GetValue().GetString());
        }
        // Each finished row holds exactly one text per path, which lets WriteXml index a row by
        // the path's position.
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace

std::string Y_ExportController::CsvField(const std::string& text)
{
    // Only a comma, a quote or a line break forces quoting. Inside quotes each quote is doubled:
    // say "hi" becomes "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

bool Y_ExportController::WriteCsv(const Y_FieldContainerDef& def, const IStorableListe& records, const Y_LStringW& file,
                                  Y_Error& error, Y_FieldContainerInfo* info)
{
    Y_String_Array paths;
    def.GetFieldPaths(paths);
    std::vector<std::vector<Y_LStringW>> rows;
    if (!CollectRows(paths, records, rows, error, info)) return false;
    std::string text;
    auto line = [&text](const std::vector<Y_LStringW>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) text += ',';
            // Texts are kept UTF-8 as they are stored; a malformed byte becomes U+FFFD.
            text += CsvField(Y_LStringW::Encode(Y_LStringW::Decode(fields[i].str())));
        }
        text += "\r\n";
    };
    std::vector<Y_LStringW> header;
    for (int p = 0; p < paths.GetSize(); ++p) header.push_back(paths.GetAt(p));
    line(header);
    for (const auto& row : rows) line(row);
    // A short write makes the callback return false, which counts as a failed write.
    if (YWriteFileWhole(file.str(), [&text](std::FILE* out) {
            return std::fwrite(text.data(), 1, text.size(), out) == text.size();
        }))
        return true;
    error.AddTailErrKey(KeyWrite, {file});
    return false;
}

bool Y_ExportController::WriteXml(const Y_FieldContainerDef& def, const IStorableListe& records, const Y_LStringW& file,
                                  Y_Error& error, Y_FieldContainerInfo* info)
{
    Y_String_Array paths;
    def.GetFieldPaths(paths);
    std::vector<std::vector<Y_LStringW>> rows;
    if (!CollectRows(paths, records, rows, error, info)) return false;
    Y_ExchangeItemClass root(def.GetKey());
    Y_ExchangeItemSequence* list = root.AddSequence("records");
    for (const auto& row : rows) {
        auto record = std::make_unique<Y_ExchangeItemClass>("record");
        for (int p = 0; p < paths.GetSize(); ++p) {
            Y_ExchangeItemClass* at = record.get();
            // All parts of a path but the last become nested classes, and the last names the
            // value. For a/b/c the loop enters a, then b, and c is added there; a following a/b/d
            // finds both classes again instead of adding them twice.
            std::vector<Y_LStringW> keys = paths.GetAt(p).Split(U'/');
            for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
                Y_ExchangeItemClass* child = at->GetItemClass(keys[k]);
                at = child ? child : at->AddClass(keys[k]);
            }
            at->AddStringValue(keys.back(), row[static_cast<std::size_t>(p)]);
        }
        list->AddItem(std::move(record));
    }
    if (Y_ExchangeItemXMLWriter::WriteToXMLFile(root, file, error)) return true;
    error.AddTailErrKey(KeyWrite, {file});
    return false;
}

bool Y_ExportController::DoStdExport(const Y_FieldContainerDef* def, const IStorableListe& records,
                                     Y_FieldContainerInfo* info)
{
    // Emptied before anything can fail, so after a cancelled or failed export no earlier file name
    // is left behind.
    m_output.Empty();
    if (!def) return false;
    Y_FileFilter filter;
    filter.Add("CSV", ".csv");
    filter.Add("XML", ".xml");
    const Y_FileName file = Y_FileDialog::GetSaveFileName(YGetResource()->GetText("YUI_EXPORT_CAPTION"),
                                                          Y_PrintJob::GetPrintDirectory(), filter,
                                                          YMakeSafeFileName(def->GetKey().ToLower()) + ".csv");
    // No file name ends the export quietly: false is returned, but no error is reported.
    if (file.IsEmpty()) return false;
    Y_Error error;
    // Any extension other than .xml, in whatever case, gives CSV: list.XML is written as XML,
    // list.txt as CSV.
    const bool xml = file.GetExtension().EqualsNoCase(".xml");
    const bool ok = xml ? WriteXml(*def, records, file.GetFullName(), error, info)
                        : WriteCsv(*def, records, file.GetFullName(), error, info);
    if (!ok) {
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    m_output = file.GetFullName();
    return true;
}
