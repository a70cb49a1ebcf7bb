#pragma once
#include <vector>

#include "YAF32U.h"
#include "yui/YPrintForm.h"

// One print: its caption, the form and where it goes. Destination 1 is a PDF file, the one this
// platform prints to (a person opens it and sends it to any printer); the file is asked for with a
// save dialog that proposes the form's name in the print folder (system setting "PrintDirectory",
// else "prints" below the base directory).
class Y_PrintJob {
public:
    static constexpr int DestinationPdf = 1;
    static constexpr const char* SettingPrintDirectory = "PrintDirectory";

    Y_PrintJob(Y_LStringW caption, const IPrintForm* form, int destination)
        : m_caption(std::move(caption)), m_form(form), m_destination(destination) {}

    const Y_LStringW& GetCaption() const { return m_caption; }
    const IPrintForm* GetForm() const { return m_form; }   // not owned
    int GetDestination() const { return m_destination; }
    // The file the last print wrote (empty before, or when it wrote none).
    const Y_FileName& GetOutputFile() const { return m_output; }
    void SetOutputFile(const Y_FileName& file) { m_output = file; }

    static Y_LStringW GetPrintDirectory();

private:
    Y_LStringW m_caption;
    const IPrintForm* m_form;
    int m_destination;
    Y_FileName m_output;
};

// Renders a form over records into the job's destination. Lists run over as many pages as the rows
// need, each page with the title, the column headings and "page n of m"; labels fill the sheets of
// the form's grid row by row. Each record must answer the form's fields (IFieldValueSource); values
// are shown as their texts (dates as the date fields give them). The PDF is written beside its
// target and renamed into place, so a failed print leaves no half file behind.
class Y_PrinterController {
public:
    static constexpr const char* KeyCancelled = "YUI_PRINT_CANCELLED";
    static constexpr const char* KeyDestination = "YUI_ERR_PRINT_DESTINATION";   // destination
    static constexpr const char* KeyNoFields = "YUI_ERR_PRINT_RECORD";           // record class
    static constexpr const char* KeyValue = "YUI_ERR_PRINT_VALUE";               // field, record
    static constexpr const char* KeyWrite = "YUI_ERR_PRINT_WRITE";               // file

    // False when nothing was printed (cancelled, unusable form, a record without the form's
    // fields, a file that cannot be written); the reasons go into the errors.
    bool Print(Y_PrintJob& job, const Y_FieldContainerDef* def, const IStorableListe& records, Y_Error& errors,
               Y_FieldContainerInfo* info);

    // The same into the given file, without asking (the export and the tests use it).
    static bool PrintToFile(const Y_PrintForm& form, const Y_LStringW& caption, const IStorableListe& records,
                            const Y_FileName& file, Y_Error& errors, Y_FieldContainerInfo* info);
};
