#pragma once
#include <map>
#include <shared_mutex>
#include <string>

#include "YRL32U.h"

// The display texts of resource keys. Texts are read from texts.tsv in the resource directory
// (one "KEY<TAB>text" per line, UTF-8; "#" starts a comment line; "\n", "\t" and "\\" in a text
// stand for a line break, a tab and a backslash). The directory is DORV_RESOURCES from the
// environment when set, else the one the build knows. Keys compare case-insensitively; a key
// without a text shows the key itself.
class Y_Resource {
public:
    Y_Resource() = default;

    Y_LStringW GetText(const Y_LStringW& key) const;
    bool HasText(const Y_LStringW& key) const;
    // Adds or replaces one text (modules and tests add their own).
    void SetText(const Y_LStringW& key, const Y_LStringW& text);
    int GetCount() const;

    // Reads a texts file and adds its texts; false (with "YAF_ERR_RESOURCE_FILE" and the path) when
    // the file cannot be read. Lines without a tab are skipped.
    bool LoadFile(const std::string& path, Y_Error* error = nullptr);

    // The text with %1, %2, ... replaced by the parameters (see the free EvaluateString). A
    // placeholder without a parameter stays as it is.
    Y_LStringW EvaluateString(const Y_LStringW& text, const Y_StringParam_List& params) const;
    // The resource text of the key, evaluated with the parameters.
    Y_LStringW GetText(const Y_LStringW& key, const Y_StringParam_List& params) const;

    // The directory the texts come from.
    static std::string GetResourceDirectory();

private:
    mutable std::shared_mutex m_mutex;
    std::map<Y_LStringW, Y_LStringW, Y_LessNoCase> m_texts;
};

// The process's resource texts, loaded on first use. Building them also makes error texts show
// the resource texts (Y_Error::SetTextResolver).
Y_Resource* YGetResource();

// Fills numbered placeholders: %1 is the first parameter, %2 the second, and so on; "%%" is one
// percent sign; a percent sign not followed by a digit stays as it is. Parameter texts are put in
// as they are and never evaluated again. Of the digits after a percent sign the longest run that
// names a given parameter is taken ("%12" with three parameters is the first parameter and "2").
// False when a placeholder names no given parameter (it then stays in the result as written);
// with an error given, "YAF_ERR_EVALUATE_PARAM" with the placeholder goes into it.
bool EvaluateString(Y_LStringW& result, const Y_LStringW& text, const Y_StringParam_List& params,
                    Y_Error* error = nullptr);
