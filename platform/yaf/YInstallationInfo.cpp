/*
 * Finds the forms folder and carries it into and out of an exchange item. Every write goes through
 * SetFormsPath, so a stored path either is empty or ends in '/'.
 */
#include "yaf/YInstallationInfo.h"

#include "yaf/YResource.h"
#include "yaf/YSettings.h"

Y_InstallationInfo Y_InstallationInfo::Current()
{
    Y_InstallationInfo info;
    ISystemSettings* system = YGetSettings()->GetSystemSetting();
    // A setting that exists but is blank counts as not set and falls back to the resource folder.
    if (system && system->HasValue(SettingFormsDirectory) && !system->GetValue(SettingFormsDirectory).IsEmpty())
        info.SetFormsPath(system->GetValue(SettingFormsDirectory));
    else
        info.SetFormsPath(Y_LStringW(Y_Resource::GetResourceDirectory()));
    return info;
}

bool Y_InstallationInfo::FromExchangeItem(const Y_ExchangeItem* item)
{
    const Y_ExchangeItemClass* cls = item ? item->GetExchangeItemClass() : nullptr;
    const Y_ExchangeValue* path = cls ? cls->GetItemValueNotNull(KeyFormsPath) : nullptr;
    X_String text;
    // All checks come before the one write, which keeps the old path on failure.
    if (!path || !path->GetStringValue(text) || text.Get().IsEmpty()) return false;
    SetFormsPath(text.Get());
    return true;
}

std::unique_ptr<Y_ExchangeItemClass> Y_InstallationInfo::ToExchangeItem() const
{
    auto item = std::make_unique<Y_ExchangeItemClass>(ItemName);
    item->AddStringValue(KeyFormsPath, m_formsPath);
    return item;
}

void Y_InstallationInfo::SetFormsPath(const Y_LStringW& folder)
{
    std::string path = folder.str();
    // "forms" becomes "forms/" and "forms/" stays as it is. An empty path stays empty, because a
    // lone '/' would name the root.
    if (!path.empty() && path.back() != '/') path += '/';
    m_formsPath = Y_LStringW(path);
}
