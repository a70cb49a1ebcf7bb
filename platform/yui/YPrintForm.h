#pragma once
#include <memory>
#include <vector>

#include "YAF32U.h"
#include "yui/YFileName.h"

// Print forms. A form is a file of the platform's own small format (one statement a line, "#"
// starts a comment line) and comes in two kinds:
//
//   a list (kind "SYS_YAF32_ENUM_LIST", files *.lsl)      a label sheet ("SYS_YAF32_ENUM_LABEL", *.lbl)
//     form list                                              form label
//     title Fertigungsaufträge                               page 210 297
//     page A4 landscape                                      margins 13 8 13 8
//     margins 12 12 14 12                                    font 9
//     font 8                                                 label 63.5 33.9
//     column 24 FAX_AUFTRAGNR Auftrag                        grid 3 8
//     column 60 FAX_NP_FAUFTRAG/FAX_BEZEICHNUNG Text         gap 2.5 0
//                                                            padding 3
//                                                            line bold 12 {FAX_AUFTRAGNR}
//                                                            line 9 {FAX_NP_FAUFTRAG/FAX_BEZEICHNUNG}
//
// Lengths are millimetres, font sizes points. "page" takes A3, A4, A5 or Letter with portrait or
// landscape, or a width and a height. A list column is a width, a field's key path and the heading
// (the rest of the line); a label line is an optional "bold", a size and a text in which {PATH}
// stands for a field's value ("{{" and "}}" for braces). Every field a form names must be a field
// of the definition it prints (CheckFields), so a form cannot ask an object for what it lacks.
class IPrintForm {
public:
    static constexpr const char* KindList = "SYS_YAF32_ENUM_LIST";
    static constexpr const char* KindLabel = "SYS_YAF32_ENUM_LABEL";

    virtual ~IPrintForm() = default;
    virtual Y_ID GetId() const = 0;
    virtual const Y_LStringW& GetModulname() const = 0;
    virtual const Y_LStringW& GetFormName() const = 0;
    virtual const Y_LStringW& GetFormKind() const = 0;
    virtual bool IsSystemForm() const = 0;
    virtual std::unique_ptr<IPrintForm> CreateCopy() const = 0;
    bool IsList() const { return GetFormKind().EqualsNoCase(KindList); }
    bool IsLabel() const { return GetFormKind().EqualsNoCase(KindLabel); }
};

struct Y_PrintFormColumn {
    double width = 0;   // mm
    Y_LStringW field;   // key path
    Y_LStringW heading;
};

struct Y_PrintFormLine {
    bool bold = false;
    double size = 0;      // pt
    Y_LStringW text;      // with {PATH} placeholders
};

// What a form lays out; the defaults are those of an A4 page in portrait.
struct Y_PrintFormLayout {
    bool label = false;
    Y_LStringW title;
    double pageWidth = 210, pageHeight = 297;
    double marginTop = 15, marginRight = 15, marginBottom = 15, marginLeft = 15;
    double fontSize = 9;
    std::vector<Y_PrintFormColumn> columns;   // lists
    double labelWidth = 0, labelHeight = 0;   // labels
    int gridColumns = 0, gridRows = 0;
    double gapX = 0, gapY = 0, padding = 2;
    std::vector<Y_PrintFormLine> lines;
};

class Y_PrintForm final : public IPrintForm, public Y_MemBase {
public:
    static constexpr const char* KeySyntax = "YUI_ERR_PRINTFORM_SYNTAX";       // file, line, reason
    static constexpr const char* KeyField = "YUI_ERR_PRINTFORM_FIELD";         // form, field
    static constexpr const char* KeyRead = "YUI_ERR_PRINTFORM_READ";           // file
    static constexpr const char* KeyKind = "YUI_ERR_PRINTFORM_KIND";           // file, kind expected
    static constexpr std::size_t MaxFileSize = 1 << 20;

    Y_PrintForm(Y_ID id, Y_LStringW modul, Y_LStringW name, Y_LStringW kind, bool systemForm, Y_PrintFormLayout layout);

    // Reads a form file; null with the reason in the error when the file cannot be read, breaks the
    // format or is not of the expected kind.
    static std::unique_ptr<Y_PrintForm> Load(const Y_FileName& file, Y_ID id, const Y_LStringW& modul,
                                             const Y_LStringW& name, const Y_LStringW& kind, bool systemForm,
                                             Y_Error& error);
    // The layout of a form text; false with the line and reason in the error. The file name only
    // names the source in messages.
    static bool Parse(const std::string& text, const Y_LStringW& fileName, Y_PrintFormLayout& layout, Y_Error& error);

    // The field key paths the form uses, each once, in order of appearance.
    std::vector<Y_LStringW> GetUsedFields() const;
    // True when the definition has every field the form uses; the missing ones go into the error.
    bool CheckFields(const Y_FieldContainerDef& def, Y_Error& error) const;

    Y_ID GetId() const override { return m_id; }
    const Y_LStringW& GetModulname() const override { return m_modul; }
    const Y_LStringW& GetFormName() const override { return m_name; }
    const Y_LStringW& GetFormKind() const override { return m_kind; }
    bool IsSystemForm() const override { return m_system; }
    std::unique_ptr<IPrintForm> CreateCopy() const override { return std::make_unique<Y_PrintForm>(*this); }
    const Y_PrintFormLayout& GetLayout() const { return m_layout; }

    // The pieces of a label line: literal texts and field paths, alternating as they appear.
    struct TextPiece {
        bool field = false;
        Y_LStringW text;   // literal text, or the field's key path
    };
    static bool SplitTemplate(const Y_LStringW& text, std::vector<TextPiece>& pieces);

private:
    Y_ID m_id;
    Y_LStringW m_modul;
    Y_LStringW m_name;
    Y_LStringW m_kind;
    bool m_system = false;
    Y_PrintFormLayout m_layout;
};
