#pragma once
#include <memory>

#include "YRL32U.h"

// Where the installation keeps what it ships: the forms folder (print forms are files there). The
// framework hands it to a module as an exchange item when it sets up the module's system entries.
// Exchange form: a class item "installation_info" with the text "forms_path".
class Y_InstallationInfo {
public:
    static constexpr const char* ItemName = "installation_info";
    static constexpr const char* KeyFormsPath = "forms_path";
    // The system setting that names the forms folder; without it the resource folder serves.
    static constexpr const char* SettingFormsDirectory = "FormsDirectory";

    // The running installation's: the system setting, else the resource folder.
    static Y_InstallationInfo Current();

    // False (the info unchanged) without an item, or when "forms_path" is missing or no text.
    bool FromExchangeItem(const Y_ExchangeItem* item);
    std::unique_ptr<Y_ExchangeItemClass> ToExchangeItem() const;

    // The forms folder with a trailing separator, so a file name can be set on it.
    const Y_LStringW& GetFormsPath() const { return m_formsPath; }
    void SetFormsPath(const Y_LStringW& folder);

private:
    Y_LStringW m_formsPath;
};
