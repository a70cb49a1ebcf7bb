#pragma once
#include "yaf/YSettings.h"

// User settings in the process's database (the one opened last): table YAF_USERSETTINGS with the
// user, the key and the entry (kept in lower case, so they compare ignoring case) and the value
// as a blob. Without an open database nothing is read and a save keeps the value in memory only.
class Y_DataBaseUserSettingStore : public IUserSettingStore {
public:
    static constexpr const char* TableName = "YAF_USERSETTINGS";

    bool Load(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry,
              std::vector<std::uint8_t>& bytes) override;
    bool Save(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry,
              const std::vector<std::uint8_t>& bytes, Y_Error& error) override;
    bool Remove(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry) override;
};
