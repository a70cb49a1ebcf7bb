#pragma once
#include <cstdint>
#include <vector>

#include "yrl/YArchive.h"
#include "yrl/YDate.h"
#include "yrl/YError.h"
#include "yrl/YLStringW.h"
#include "yrl/YMemory.h"

class Y_Report;

// One entry of a report: a format switched on or off, a text, a line break, a horizontal line or a
// picture. An entry may carry CSS classes and an attribute text for the element it writes.
class Y_ReportEntry {
public:
    enum class Kind : std::uint8_t { Format = 1, Text = 2, NewLine = 3, Line = 4, Picture = 5 };

    Y_ReportEntry() = default;
    Y_ReportEntry(Kind kind, const Y_LStringW& text = {}) : m_kind(kind), m_text(text) {}

    Kind GetKind() const { return m_kind; }
    // Format entries: the format number, on or off, and the alignment codes (Y_Report::Align...).
    int GetFormat() const { return m_format; }
    bool IsOn() const { return m_on; }
    int GetAlign() const { return m_align; }
    int GetVAlign() const { return m_valign; }
    // Text entries: the text; picture entries: the picture's file.
    const Y_LStringW& GetText() const { return m_text; }
    // Picture entries: the text shown in place of the picture.
    const Y_LStringW& GetAltText() const { return m_altText; }

    // CSS classes of the element, separated by blanks ("bordered value"). A name with anything but
    // letters, digits, "-" and "_" is left out when the report is written.
    void SetCSSClassID(const Y_LStringW& classes) { m_cssClass = classes; }
    const Y_LStringW& GetCSSClassID() const { return m_cssClass; }
    // Further attributes of the element as written in HTML: style="margin-left:40px" title='x'.
    // Values are escaped on the way out; event handlers and link attributes are left out.
    void SetCSSAttribute(const Y_LStringW& attributes) { m_cssAttribute = attributes; }
    const Y_LStringW& GetCSSAttribute() const { return m_cssAttribute; }

    friend bool operator==(const Y_ReportEntry&, const Y_ReportEntry&) = default;

private:
    friend class Y_Report;
    Kind m_kind = Kind::Text;
    int m_format = 0;
    bool m_on = false;
    int m_align = 0;
    int m_valign = 0;
    Y_LStringW m_text;
    Y_LStringW m_altText;
    Y_LStringW m_cssClass;
    Y_LStringW m_cssAttribute;
};

// A report: a sequence of entries rendered as one HTML5 file with embedded style sheets.
//
// Formats are switched on and off by number; each number stands for one HTML element:
//    1 b (bold)          2 i (italic)        3 u (underlined)     4 h4
//    5 h1 (title)        6 h2                7 h3 (section title) 8 table
//    9 p (paragraph)    10 th (head cell)   11 tr (row)          12 td (cell)
//   13 ul (list)        14 li (list item)   15 pre               16 span
//   17 div (block)      18 small
// An unknown number is written as span. A format switched off closes the element that the matching
// "on" opened, with whatever is still open inside it; an "off" without an "on" is ignored; what is
// open at the end is closed. Where an element cannot stand (a cell outside a row, a text directly
// in a table), the missing table, row or cell is supplied, so the file is always valid HTML.
//
// Alignment codes: 0 inherited, 1 left, 2 right, 3 centred, 4 justified. Vertical: 0 inherited,
// 1 top, 2 bottom, 3 middle.
//
// Every text is HTML-escaped. Style sheet rules are the program's own; a "<" in them is written as
// a CSS escape so that no rule can end the style element.
class Y_Report : public Y_MemBase {
public:
    enum Format {
        FormatBold = 1, FormatItalic = 2, FormatUnderline = 3, FormatHeading4 = 4, FormatTitle = 5,
        FormatHeading2 = 6, FormatSectionTitle = 7, FormatTable = 8, FormatParagraph = 9,
        FormatHeadCell = 10, FormatRow = 11, FormatCell = 12, FormatList = 13, FormatListItem = 14,
        FormatPre = 15, FormatSpan = 16, FormatBlock = 17, FormatSmall = 18
    };
    enum Align { AlignInherit = 0, AlignLeft = 1, AlignRight = 2, AlignCenter = 3, AlignJustify = 4 };
    enum VAlign { VAlignInherit = 0, VAlignTop = 1, VAlignBottom = 2, VAlignMiddle = 3 };

    // The time stamp is the runtime clock's "now".
    Y_Report();

    // Each Add... returns the entry it appended; the reference holds until the next Add.
    Y_ReportEntry& AddFormat(int format, bool on);
    Y_ReportEntry& AddAlignedFormat(int format, int align, int valign, bool on);
    Y_ReportEntry& AddString(const Y_LStringW& text);   // a "\n" in the text breaks the line
    Y_ReportEntry& AddNewLine();
    Y_ReportEntry& AddLine();                           // a horizontal line
    // A picture file: a path relative to the report file, or an absolute path (written relative to
    // the report's folder when the report is written to a file). "\" counts as "/".
    Y_ReportEntry& AddPicture(const Y_LStringW& file, const Y_LStringW& altText = {});
    // Writes the entries of an error log, one row per entry (kind and text).
    void AddErrorLog(const Y_ErrorLog& log);

    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<Y_ReportEntry>& GetEntries() const { return m_entries; }
    Y_ReportEntry* GetLastEntry() { return m_entries.empty() ? nullptr : &m_entries.back(); }
    // Removes the entries and the style sheet rules; title, flags and time stamp stay.
    void RemoveAll();

    // Style sheets: one CSS rule per call ("td.red { color: red; }"). The screen sheet applies to
    // every medium; the print sheet is written only for a printable report and applies when printing.
    void AddCSSAttribute(const Y_LStringW& rule) { m_screenSheet.push_back(rule); }
    void AddPCSSAttribute(const Y_LStringW& rule) { m_printSheet.push_back(rule); }
    const std::vector<Y_LStringW>& GetScreenStyleSheet() const { return m_screenSheet; }
    const std::vector<Y_LStringW>& GetPrintStyleSheet() const { return m_printSheet; }
    void SetPrintable(bool on) { m_printable = on; }
    bool IsPrintable() const { return m_printable; }
    bool UsePrintableStyleSheet() const { return m_printable; }
    // The platform's plain sheet, written before the report's own (on unless switched off).
    void SetUseDefaultStyleSheet(bool on) { m_useDefaultSheet = on; }
    bool GetUseDefaultStyleSheet() const { return m_useDefaultSheet; }
    static const char* GetDefaultStyleSheet();

    void SetTitle(const Y_LStringW& title) { m_title = title; }
    const Y_LStringW& GetTitle() const { return m_title; }
    // The document language (letters, digits and "-"; anything else falls back to "de").
    void SetLanguage(const Y_LStringW& lang) { m_lang = lang; }
    const Y_LStringW& GetLanguage() const { return m_lang; }
    void SetTimeStamp(const Y_DateTime& time) { m_timeStamp = time; }
    const Y_DateTime& GetTimeStamp() const { return m_timeStamp; }

    // The whole HTML5 file. Relative picture paths are written as they are; absolute ones relative
    // to baseDirectory when given, else as file URLs. An empty title falls back to fallbackTitle.
    Y_LStringW RenderHtml(const Y_LStringW& baseDirectory = {}, const Y_LStringW& fallbackTitle = {}) const;
    // Renders for the file's folder and writes the file (replacing it); false with the reason in error.
    bool WriteToFile(const Y_LStringW& path, Y_Error& error, const Y_LStringW& fallbackTitle = {}) const;

    // Stored form: a version byte, then title, language, flags, time stamp, both sheets and the
    // entries. A short or damaged archive is reported and leaves the report as it was.
    void SaveToArchive(Y_Archive& archive) const;
    bool LoadFromArchive(Y_Archive& archive);

    // Helpers of the HTML form, also used by whoever writes HTML around a report.
    static Y_LStringW EscapeHtml(const Y_LStringW& text);
    // The class names of a class list that are safe in an attribute, joined by one blank.
    static Y_LStringW SafeClassList(const Y_LStringW& classes);
    // A file path as the src of an image: "\" as "/", everything but letters, digits and "-._~/"
    // percent-encoded (so no scheme and no quote can appear).
    static Y_LStringW PictureUrl(const Y_LStringW& file, const Y_LStringW& baseDirectory);

    // Same entries, sheets, title, language, flags and time stamp.
    friend bool operator==(const Y_Report& a, const Y_Report& b);

private:
    Y_ReportEntry& Append(Y_ReportEntry entry);

    std::vector<Y_ReportEntry> m_entries;
    std::vector<Y_LStringW> m_screenSheet;
    std::vector<Y_LStringW> m_printSheet;
    Y_LStringW m_title;
    Y_LStringW m_lang = "de";
    Y_DateTime m_timeStamp;
    bool m_printable = false;
    bool m_useDefaultSheet = true;
};

// Describes the head row of a report table: one text and one width class per column.
class Y_ReportTableHeadDef {
public:
    struct Column {
        Y_LStringW text;
        Y_LStringW cssClass;
    };
    void AddColumn(const Y_LStringW& text, const Y_LStringW& cssClass = {}) { m_columns.push_back({text, cssClass}); }
    int GetCount() const { return static_cast<int>(m_columns.size()); }
    const std::vector<Column>& GetColumns() const { return m_columns; }

    // Opens the table with the given class (or gives the class to a table the report has just
    // opened) and writes the head row, one head cell per column. The caller closes the table.
    void WriteTabHeaderToReport(Y_Report& report, const Y_LStringW& tableClass) const;

private:
    std::vector<Column> m_columns;
};

// A text from data (a document number, a title) as one file name component: "/", "\", control and
// format characters and the characters other systems refuse (: * ? " < > |) become "_", leading
// dots become "_" (so "." and ".." cannot come out), an empty result is "_". A name longer than
// maxBytes is cut at a character boundary, keeping a short extension.
Y_LStringW YMakeSafeFileName(const Y_LStringW& text, std::size_t maxBytes = 200);
